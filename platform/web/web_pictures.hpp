// The album's pictures in the browser: the dated copies kept in the browser's
// storage (IndexedDB), newest first, as the page lists them. The page sends the
// list at start and after each picture is kept or removed; the browser's drawer
// draws each by its name.
//
//   WebPictures pictures;       // Services::pictures
//   pictures.listed("a.png\nb.png");   // the page's word
#pragma once

#include <string>
#include <vector>

#include "platform/services.hpp"

namespace pf {

class WebPictures : public PictureShelf {
public:
    std::vector<std::string> pictures() override { return names_; }
    void remove(const std::string& picture) override;
    long changes() const override { return changes_; }
    // The page's list, one name a line, newest first.
    void listed(const std::string& names);

private:
    std::vector<std::string> names_;
    long changes_ = 0;
};

}  // namespace pf
