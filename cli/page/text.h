// Text for the pages: escaping for HTML and for addresses, and filling
// the page templates.
#pragma once

#include <map>
#include <string>
#include <string_view>

namespace showpic::cli::page {

// The text as valid UTF-8: each byte that is no part of a UTF-8 sequence
// (a file name from a Latin-1 system, say) becomes U+FFFD.
std::string validUtf8(std::string_view text);

// & < > " and ' as entities: safe in text and in quoted attributes.
std::string htmlEscaped(std::string_view text);

// A file name as a relative address: every byte outside the unreserved
// characters percent-encoded (a name with "#", "?" or a colon would
// otherwise be read as a fragment, a query or a scheme).
std::string addressOf(std::string_view fileName);

// JSON for a <script type="application/json"> element: every "<" written
// as \u003c, so that no string in it can end the element or open a comment.
std::string scriptSafeJson(const std::string& json);

// The template with every {{name}} replaced by its value. The values are
// put in as they are (escape them first). Throws std::logic_error for a
// name without a value: the templates are the program's own.
std::string filled(std::string_view pageTemplate, const std::map<std::string, std::string>& values);

}  // namespace showpic::cli::page

namespace showpic::cli::page {

// Standard base64 with padding, for bytes carried inside a page.
std::string base64(std::string_view bytes);

}  // namespace showpic::cli::page
