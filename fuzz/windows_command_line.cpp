// Windows command lines: any text splits without a crash, and quoting each
// argument and splitting the joined line gives the arguments back, blanks,
// quotes and backslashes included.

#include <cstdint>

#include "FuzzCheck.h"
#include "core/util/WindowsCommandLine.h"

using namespace cs48213;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = fuzz::textOf(data, size);

    const QStringList arguments = splitWindowsCommandLine(text);
    QStringList quoted;
    for (const QString& argument : arguments) quoted << quoteWindowsArgument(argument);
    FUZZ_CHECK(splitWindowsCommandLine(quoted.join(u' ')) == arguments);
    // Tabs separate as blanks do.
    FUZZ_CHECK(splitWindowsCommandLine(quoted.join(u'\t')) == arguments);

    // The whole input as one argument, as a path with blanks would be passed.
    FUZZ_CHECK(splitWindowsCommandLine(quoteWindowsArgument(text)) == QStringList{text});
    return 0;
}
