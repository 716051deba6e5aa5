#pragma once

#include <vector>

#include <QString>

namespace cs48213 {

// The indexed user-interface texts. Windows read entries by fixed index;
// only the routines of ULanguage write them.
class TextCatalogue {
public:
    static constexpr int kCatalogueSize = 1200;

    // The entry at `index`; an index outside the list gives an empty text.
    const QString& operator[](int index) const;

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

} // namespace cs48213
