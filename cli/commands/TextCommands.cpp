/*
 * Registers two commands and runs them. `texts` loads the text catalogue through a headless
 * session, optionally in another language, and prints every entry as a language-file line.
 * `version-check` queries a web server through a curl-based HTTP getter and prints whether a newer
 * version exists. addTextCommands appends each command to the shared list with its options, help
 * text and run function. Each run function gets the environment, the parsed arguments and its own
 * Command, so a usage error can name the command. Both print their verdict on standard output and
 * warnings on standard error, and return kExitOk unless there is a usage error.
 */
#include "Cli.h"
#include "HeadlessSession.h"
#include "platform/CurlHttpGet.h"
#include "core/config/ToolState.h"
#include "core/texts/TextCatalogue.h"
#include "core/texts/LanguageFile.h"
#include "core/texts/VersionQuery.h"
#include "core/texts/WebAddresses.h"
#include "core/util/TextEscape.h"
#include "core/util/Paths.h"

#include <QDir>

namespace cs48213 {

namespace {

// The catalogue printed must not pass for the language asked for when it is
// not: say which texts stand in and why.
void reportLanguageUsed(CliEnv& env, const ToolState& state, const QString& asked, bool languageRead)
{
    // The fallback file: whether it exists decides which replacement the warning names.
    const QString english = joinPath(state.languageDir, QStringLiteral("English.lng"));
    // The warning is skipped only when the session took the language asked for and its file was
    // read; every other combination is reported.
    if (state.languageName == asked && languageRead) return;
    QString why;
    // The name matched but the start failed, so the file was found yet could not be read.
    if (state.languageName == asked) {
        why = QStringLiteral("its file could not be read");
    } else if (isEntryName(asked)) {
        why = QStringLiteral("there is no file \"%1\"")
                  .arg(QDir::toNativeSeparators(joinPath(state.languageDir, asked + QStringLiteral(".lng"))));
    } else {
        why = QStringLiteral("it is no plain file name");
    }
    // A file that could not be read left the built-in texts in place.
    const QString used = languageRead && fileExists(english)
                             ? QStringLiteral("\"%1\"").arg(QDir::toNativeSeparators(english))
                             : QStringLiteral("the built-in English texts");
    // The asked name passes through escapeLine before it goes into the single warning line.
    env.io.fail(QStringLiteral("warning: language \"%1\" not used (%2); %3 used instead")
                    .arg(escapeLine(asked), why, used));
}

// Start failure is never fatal here: the warning is printed and the catalogue the session holds is
// still written out. This keeps the output a usable language file in every case.
int runTexts(CliEnv& env, const CommandArgs& args, const Command& self)
{
    if (!args.positional.isEmpty()) {
        return usageError(env.io, self, QStringLiteral("unexpected argument %1").arg(args.positional.first()));
    }
    // With no --language the optional stays empty, so the session uses the settings' language and
    // reportLanguageUsed is not called.
    std::optional<QString> language;
    if (args.has("--language")) language = args.value("--language");
    const bool bom = args.has("--bom");
    HeadlessSession session(env);
    const Result<void> started = session.start(language);
    // Only an explicit --language is compared with what was loaded; started.has_value() tells
    // whether its file was read.
    if (language) reportLanguageUsed(env, session.state, *language, started.has_value());
    const TextCatalogue& catalogue = session.catalogue;
    QByteArray text;
    // The mark is prepended as raw bytes before any entry, so it appears once, at the very start.
    if (bom) text += "\xEF\xBB\xBF";
    // Each entry is formatted by languageLineFor with its index and encoded as UTF-8 with LF ends
    // on every platform. The whole text is built in memory and written in one call.
    for (int i = 0; i < catalogue.count(); ++i) text += languageLineFor(i, catalogue[i]).toUtf8() + '\n';
    env.io.writeOut(text);
    return kExitOk;
}

// A failed query is never an error: it prints "none" and returns kExitOk, so a script needs to
// read only standard output.
int runVersionCheck(CliEnv& env, const CommandArgs& args, const Command& self)
{
    if (!args.positional.isEmpty()) {
        return usageError(env.io, self, QStringLiteral("unexpected argument %1").arg(args.positional.first()));
    }
    // This default server is replaced only when versionServerOf accepts the --server value; a
    // rejected value is a usage error carrying its reason.
    QString server = webServerAddress();
    if (args.has("--server")) {
        const Result<QString> named = versionServerOf(args.value("--server"));
        if (!named) return usageError(env.io, self, named.error().reason);
        server = *named;
    }
    CurlHttpGet http;
    const VersionCheckResult result = queryVersion(http, server);
    // Standard output stays "none" for scripts; the reason goes to the person.
    if (!result.failure.isEmpty()) {
        env.io.fail(QStringLiteral("warning: no answer from %1: %2")
                       .arg(versionQueryAddress(server), result.failure));
    }
    // The download page printed is fixed, so it does not follow a server named with --server.
    if (result.newer) {
        env.io.out(QStringLiteral("newer"));
        env.io.out(downloadPageAddress());
    } else {
        env.io.out(QStringLiteral("none"));
    }
    return kExitOk;
}

} // namespace

// The order of the push_back calls is the order in the command list. Each entry gives the name,
// summary, positional synopsis (empty for both), options with their value names, help text and run
// function.
void addTextCommands(std::vector<Command>& commands)
{
    commands.push_back({QStringLiteral("texts"), QStringLiteral("prints the text catalogue as a language file"), {},
        {{QStringLiteral("--language"), QStringLiteral("NAME"), QStringLiteral("the catalogue of LANGUAGE/NAME.lng instead of the settings' language")},
         {QStringLiteral("--bom"), {}, QStringLiteral("start with a UTF-8 byte-order mark")}},
        QStringLiteral(
        "Loads the text catalogue as the tool does at start-up (the language of Cantavo.xml,\n"
        "or NAME with --language) and prints all 1200 entries in index order, one line each:\n"
        "  STR<index> = \u00B6<text>\u00B6\n"
        "The output is UTF-8 with LF line ends and is itself a language file that gives the\n"
        "same catalogue. --bom starts it with a UTF-8 byte-order mark, so the file reads\n"
        "the same on a system of any code page. A language asked for with --language\n"
        "that has no file, or whose file cannot be read, is named on standard error\n"
        "with the texts used instead (English.lng, or the built-in English texts)."),
                        runTexts});
    // The %1 and %2 in the help text are filled with the software version and the default server
    // address when the command is registered.
    commands.push_back({QStringLiteral("version-check"), QStringLiteral("asks the maker's web server for a newer version"), {},
        {{QStringLiteral("--server"), QStringLiteral("URL"), QStringLiteral("ask this server instead of the maker's")}},
        QStringLiteral(
        "Asks the maker's web server whether a newer version than %1 exists, exactly as the\n"
        "options window and the main window's timer do (HTTP/1.0 GET of\n"
        "/home/download/GetversionSW.asp?nomesw=CS48213, 15 s at most, no proxy).\n"
        "Prints \"newer\" and the download page on a second line, or \"none\". A query that\n"
        "fails counts as no newer version: \"none\", with the reason on standard error.\n"
        "The exit code is 0 either way. The settings (internet allowed or not) are not\n"
        "looked at: the command is itself the request to ask.\n"
        "--server URL  ask this server instead of the maker's (%2).\n"
        "              Only scheme, host and port are taken (http or https),\n"
        "              e.g. http://127.0.0.1:8080. The download page printed stays\n"
        "              the maker's.")
                            .arg(kSoftwareVersion, webServerAddress()),
                        runVersionCheck});
}

} // namespace cs48213
