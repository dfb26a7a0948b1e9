#include "GalleryId.h"

#include <cstdio>
#include <ctime>
#include <locale>

namespace picturon {

namespace {

// Days from 1970-01-01 to a civil date (proleptic Gregorian).
long DaysFromCivil(int year, int month, int day) {
    const std::chrono::year_month_day date{std::chrono::year{year},
                                           std::chrono::month{static_cast<unsigned>(month)},
                                           std::chrono::day{static_cast<unsigned>(day)}};
    return std::chrono::sys_days{date}.time_since_epoch().count();
}

} // namespace

LocalDateTime ToLocalDateTime(std::chrono::system_clock::time_point time) {
    const auto since = time.time_since_epoch();
    const std::time_t seconds = std::chrono::duration_cast<std::chrono::seconds>(since).count();
    const auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(since).count() % 1000;
    std::tm local{};
    localtime_r(&seconds, &local);
    return {local.tm_year + 1900,
            local.tm_mon + 1,
            local.tm_mday,
            local.tm_hour,
            local.tm_min,
            local.tm_sec,
            static_cast<int>(millis < 0 ? millis + 1000 : millis)};
}

double DayCount(const LocalDateTime& t) {
    const long days = DaysFromCivil(t.Year, t.Month, t.Day) - DaysFromCivil(1899, 12, 30);
    const double milliseconds =
        ((t.Hour * 60.0 + t.Minute) * 60.0 + t.Second) * 1000.0 + t.Millisecond;
    return static_cast<double>(days) + milliseconds / 86400000.0;
}

std::string GalleryIdFromTime(const LocalDateTime& time, char decimalSeparator) {
    char text[40];
    std::snprintf(text, sizeof text, "%.15g", DayCount(time));
    std::string id = text;
    for (char& c : id)
        if (c == '.')
            c = decimalSeparator;
    return id;
}

char LocaleDecimalSeparator() {
    try {
        return std::use_facet<std::numpunct<char>>(std::locale("")).decimal_point();
    } catch (const std::exception&) {
        return '.';
    }
}

} // namespace picturon
