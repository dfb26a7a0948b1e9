#pragma once

namespace picturon {

// The pages of the main window, in the order of its page table.
enum class Page { MainGallery, Help, About, Options, Projects };

} // namespace picturon
