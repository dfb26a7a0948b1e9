#include "SiteAddress.h"

#include "AsciiText.h"
#include "HtmlText.h"

namespace picturon {

namespace {

constexpr std::string_view Schemes[] = {"http://", "https://"};

} // namespace

std::optional<std::string> SiteAddressProblem(std::string_view address) {
    address = TrimBlanks(address);
    if (address.empty())
        return std::nullopt;
    const std::string lower = ToLowerAscii(address);
    std::size_t host = 0;
    for (const std::string_view scheme : Schemes)
        if (lower.starts_with(scheme))
            host = scheme.size();
    const std::string shown = "Gallery \"Site address\" takes the address the gallery is "
                              "published at, such as https://example.org/trip/, not \"" +
                              std::string(address) + "\"";
    if (host == 0)
        return shown + ": it starts with https:// or http://";
    if (host == address.size() || address[host] == '/')
        return shown + ": a server name follows the https://";
    // It goes into attributes and XML as it is, so nothing in it may end a quoted value.
    for (const char c : address) {
        // Everything up to 0x20 counts, so spaces and tabs inside the address are refused along
        // with control bytes.
        const auto byte = static_cast<unsigned char>(c);
        if (byte <= 0x20 || byte == 0x7f || c == '"' || c == '\'' || c == '<' || c == '>' ||
            c == '\\' || c == '`')
            return shown + ": it has no blanks, quotes, \"<\", \">\" or \"\\\"";
    }
    if (address.find_first_of("?#") != std::string_view::npos)
        return shown + ": it names a folder, without \"?\" or \"#\"";
    return std::nullopt;
}

std::string SiteFileAddress(std::string_view address, std::string_view file) {
    std::string absolute(TrimBlanks(address));
    if (!absolute.ends_with('/'))
        absolute += '/';
    return absolute + std::string(file);
}

std::string SitemapXml(std::string_view address, const std::vector<SitemapPage>& pages) {
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                      "<urlset xmlns=\"http://www.sitemaps.org/schemas/sitemap/0.9\" "
                      "xmlns:xhtml=\"http://www.w3.org/1999/xhtml\">\n";
    for (const SitemapPage& page : pages) {
        xml += "<url><loc>" + HtmlTextEscape(SiteFileAddress(address, page.File)) + "</loc>";
        // Alternate links are written only for a page published in more than one language, and
        // each link list includes the page itself.
        if (page.Languages.size() > 1)
            for (const auto& [code, file] : page.Languages)
                xml += "<xhtml:link rel=\"alternate\" hreflang=\"" + HtmlTextEscape(code) +
                       "\" href=\"" + HtmlTextEscape(SiteFileAddress(address, file)) + "\"/>";
        xml += "</url>\n";
    }
    return xml + "</urlset>\n";
}

} // namespace picturon
