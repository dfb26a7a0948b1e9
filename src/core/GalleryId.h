#pragma once

#include <chrono>
#include <string>

namespace picturon {

struct LocalDateTime {
    int Year, Month, Day, Hour, Minute, Second, Millisecond;
};

LocalDateTime ToLocalDateTime(std::chrono::system_clock::time_point time);
// The time as "2007-12-17 15:46" (local time).
std::string LocalTimeText(std::chrono::system_clock::time_point time);

// Days since 30 December 1899 plus the elapsed fraction of the day.
double DayCount(const LocalDateTime& time);

// A gallery's Id: the day count with at most 15 significant digits, trailing zeros
// dropped, written with the given decimal separator.
std::string GalleryIdFromTime(const LocalDateTime& time, char decimalSeparator);

// When the gallery with this Id was made, as "2007-12-17 15:46" (local time); empty for
// an Id that is not a day count.
std::string GalleryIdMadeText(const std::string& id);

// The decimal separator of the user's locale, "." when it cannot be found.
char LocaleDecimalSeparator();

} // namespace picturon
