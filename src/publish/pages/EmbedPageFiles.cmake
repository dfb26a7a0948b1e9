# Writes OUT, a C++ file holding the modern pages' style sheets and script as text, so the
# program needs no file beside it to write them.
file(READ ${CSS} css)
file(READ ${FIRST} first)
file(READ ${JS} js)
foreach(text css first js)
  string(FIND "${${text}}" ")page\"" clash)
  if(NOT clash EQUAL -1)
    message(FATAL_ERROR "${text} holds the raw string's end mark")
  endif()
endforeach()
file(WRITE ${OUT}.new "// Written by EmbedPageFiles.cmake from gallery.css, first-screen.css and gallery.js.
#include \"PageFiles.h\"

namespace picturon {

const std::string_view GalleryCss = R\"page(${css})page\";

const std::string_view GalleryCriticalCss = R\"page(${first})page\";

const std::string_view GalleryJs = R\"page(${js})page\";

} // namespace picturon
")
file(COPY_FILE ${OUT}.new ${OUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUT}.new)
