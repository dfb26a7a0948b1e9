#pragma once

namespace picturon {

// The maker's addresses as the About page shows them; a click opens them as they stand.
inline constexpr const char* MakerWebAddress = "www.morbel.de";
inline constexpr const char* MakerMailAddress = "info@morbel.de";
// Where the donation button leads: the maker's site tells how to support Picturon.
inline constexpr const char* DonationAddress = "http://www.morbel.de";

} // namespace picturon
