#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace picturon {

// What is wrong with a site address ("https://example.org/trip/"), in words that say
// what it takes; none when it fits or is empty (no address: pages link relatively).
std::optional<std::string> SiteAddressProblem(std::string_view address);

// The absolute address of a file of the site: the site address with one "/" before it.
std::string SiteFileAddress(std::string_view address, std::string_view file);

// One page of the site and its versions in the other languages, for the sitemap.
struct SitemapPage {
    std::string File;
    // Language code and file of every language the page is published in (itself too).
    std::vector<std::pair<std::string, std::string>> Languages;
};

// A sitemap.xml listing the pages by their absolute addresses.
std::string SitemapXml(std::string_view address, const std::vector<SitemapPage>& pages);

} // namespace picturon
