/*
 * Translates English messages by fitting them to the patterns of the "Errors" section. Fit splits
 * a pattern at each "%s" and finds its literal parts in the message in order, giving the text in
 * each place. Translate copies the first fitting pattern's translation, putting each place's text,
 * itself translated, into the translation's places, to at most a fixed depth.
 */
#include "MessageTranslation.h"

#include <optional>
#include <vector>

namespace picturon {

namespace {

constexpr std::string_view Place = "%s";
// Reasons inside reasons go no deeper than this.
constexpr int Nesting = 4;

// A pattern with n places gives n + 1 literals, empty ones included: "a%sb%s" gives "a", "b" and
// "".
std::vector<std::string_view> Literals(std::string_view pattern) {
    std::vector<std::string_view> literals;
    std::size_t start = 0;
    for (std::size_t at; (at = pattern.find(Place, start)) != std::string_view::npos;
         start = at + Place.size())
        literals.push_back(pattern.substr(start, at - start));
    literals.push_back(pattern.substr(start));
    return literals;
}

// The texts in the pattern's places, when the whole message fits the pattern.
std::optional<std::vector<std::string_view>> Fit(std::string_view pattern,
                                                 std::string_view message) {
    const auto literals = Literals(pattern);
    if (!message.starts_with(literals.front()))
        return std::nullopt;
    if (literals.size() == 1) {
        if (message != literals.front())
            return std::nullopt;
        return std::vector<std::string_view>{};
    }
    const std::string_view last = literals.back();
    // The size check stops the first and last literals from sharing bytes: pattern "ab%sba" and
    // message "aba" start and end right, but 3 < 4, so no fit.
    if (!message.ends_with(last) || message.size() < literals.front().size() + last.size())
        return std::nullopt;
    const std::size_t end = message.size() - last.size();
    std::vector<std::string_view> places;
    std::size_t at = literals.front().size();
    for (std::size_t i = 1; i + 1 < literals.size(); ++i) {
        // Each middle literal is taken at its first match after the previous one, so earlier
        // places get the shortest text; a match must end before the last literal starts.
        const std::size_t found = message.find(literals[i], at);
        if (found == std::string_view::npos || found + literals[i].size() > end)
            return std::nullopt;
        places.push_back(message.substr(at, found - at));
        at = found + literals[i].size();
    }
    if (at > end)
        return std::nullopt;
    places.push_back(message.substr(at, end - at));
    return places;
}

std::string Translate(const std::vector<std::pair<std::string, std::string>>& patterns,
                      std::string_view message, int depth) {
    if (depth > Nesting)
        return std::string(message);
    for (const auto& [pattern, translation] : patterns) {
        const auto places = Fit(pattern, message);
        if (!places)
            continue;
        std::string result;
        std::size_t next = 0, start = 0;
        for (std::size_t at; (at = translation.find(Place, start)) != std::string::npos;
             start = at + Place.size()) {
            result.append(translation, start, at - start);
            // An empty part has nothing to translate; trying would let a script of
            // patterns with many places make a message's translation take for ever.
            if (next >= places->size())
                result += Place;
            else if (const std::string_view part = (*places)[next++]; !part.empty())
                result += Translate(patterns, part, depth + 1);
        }
        result.append(translation, start);
        return result;
    }
    return std::string(message);
}

} // namespace

std::string TranslateMessage(const TranslationScript& script, std::string_view message) {
    return Translate(script.Entries("Errors"), message, 0);
}

} // namespace picturon
