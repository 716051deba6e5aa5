#pragma once

#include <vector>

#include <QString>

#include "core/util/Result.h"

#include "core/texts/TextIds.h"

namespace cs48213 {

// The indexed user-interface texts. Windows read entries by name (TextId);
// only the language-file reader (texts/LanguageFile) writes them.
class TextCatalogue {
public:
    static constexpr int kCatalogueSize = 1200;

    // The entry at `index`; an index outside the list gives an empty text.
    // By number only where the index is computed: loops over the whole
    // catalogue, the language files, the parameter window's rows.
    const QString& operator[](int index) const;
    const QString& operator[](TextId id) const { return (*this)[int(id)]; }

    // Number of entries the language-file reader accepts (0 until the
    // defaults are filled in).
    int size() const { return size_; }
    int count() const { return int(items_.size()); }

    void clear() { items_.clear(); }
    void append(const QString& text) { items_.push_back(text); }
    void set(int index, const QString& text);
    void setSize(int size) { size_ = size; }

private:
    std::vector<QString> items_;
    int size_ = 0;
};

struct DefaultText {
    int index;
    const char16_t* text;
};
extern const DefaultText kDefaultTexts[];
extern const int kDefaultTextCount;

// What the user reads for an error, in both programs: its catalogue entry in
// the language in use with the arguments in %1, %2... (in one pass, so a
// marker inside an argument stays as it is), then the reason on a line of
// its own; the reason alone when the error names no entry. An argument whose
// marker a translation lacks follows on a line of its own rather than being
// lost.
QString errorMessage(const Error& error, const TextCatalogue& catalogue);

class FileLock;

// A lock another holder keeps, as both programs word it: `busy` (whose %1
// is the guarded file, %2 to %4 the holder) and, on a line of its own, how
// to free a lock whose holder still runs, both in the language in use.
QString lockRefusal(const FileLock& lock, TextId busy, const TextCatalogue& catalogue);

} // namespace cs48213
