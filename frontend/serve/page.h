// The web page at "/": a text box with the English beside it as one types, a file to
// translate and download, the choice of every reading, and the words the engine could not
// translate marked. Plain HTML, CSS and JavaScript of its own, served by the program; nothing
// comes from another host.
#ifndef FRONTEND_SERVE_PAGE_H_
#define FRONTEND_SERVE_PAGE_H_

#include <string_view>

namespace serve {

std::string_view PageHtml();
std::string_view PageStyle();   // /page.css
std::string_view PageScript();  // /page.js

}  // namespace serve

#endif  // FRONTEND_SERVE_PAGE_H_
