/*
 * Converts between clock times and gallery Ids, and turns an Id back into a readable date. An Id
 * is the local time written as a fractional day count from 30 December 1899, using the locale's
 * decimal separator. DaysFromCivil anchors both directions through std::chrono civil dates. An Id
 * is parsed whether it uses a comma or a dot.
 */
#include "GalleryId.h"

#include <cstdio>
#include <cstdlib>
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
    // The remainder is negative for times before 1970, so it is moved into 0 to 999 below.
    const auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(since).count() % 1000;
    std::tm local{};
    // localtime_r is the POSIX form that fills the caller's struct instead of a shared buffer.
    localtime_r(&seconds, &local);
    return {local.tm_year + 1900,
            local.tm_mon + 1,
            local.tm_mday,
            local.tm_hour,
            local.tm_min,
            local.tm_sec,
            static_cast<int>(millis < 0 ? millis + 1000 : millis)};
}

std::string LocalTimeText(std::chrono::system_clock::time_point time) {
    const LocalDateTime local = ToLocalDateTime(time);
    char text[40];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d", local.Year, local.Month, local.Day,
                  local.Hour, local.Minute);
    return text;
}

double DayCount(const LocalDateTime& t) {
    // Example: 1900-01-01 12:00 is 2 days after the base date plus half a day, giving 2.5.
    const long days = DaysFromCivil(t.Year, t.Month, t.Day) - DaysFromCivil(1899, 12, 30);
    const double milliseconds =
        ((t.Hour * 60.0 + t.Minute) * 60.0 + t.Second) * 1000.0 + t.Millisecond;
    return static_cast<double>(days) + milliseconds / 86400000.0;
}

std::string GalleryIdFromTime(const LocalDateTime& time, char decimalSeparator) {
    char text[40];
    // %.15g drops trailing zeros: 2.5 prints as "2.5" and a whole day count as "2".
    std::snprintf(text, sizeof text, "%.15g", DayCount(time));
    std::string id = text;
    for (char& c : id)
        if (c == '.')
            c = decimalSeparator;
    return id;
}

std::string GalleryIdMadeText(const std::string& id) {
    std::string number = id;
    for (char& c : number)
        if (c == ',')
            c = '.';
    char* end = nullptr;
    const double days = std::strtod(number.c_str(), &end);
    // Day counts from the year 1900 to 9999 only.
    if (number.empty() || *end != '\0' || !(days >= 1.0 && days < 2958466.0))
        return {};
    const long whole = static_cast<long>(days);
    // The small margin keeps a fraction computed a hair below a whole minute from losing that
    // minute, and seconds are cut off; for 2.5 this gives 720 minutes, shown as 12:00.
    const long minutes = static_cast<long>((days - static_cast<double>(whole)) * 1440.0 + 1e-6);
    const std::chrono::year_month_day date{
        std::chrono::sys_days{std::chrono::days{whole + DaysFromCivil(1899, 12, 30)}}};
    char text[40];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u %02ld:%02ld", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                  minutes / 60, minutes % 60);
    return text;
}

char LocaleDecimalSeparator() {
    try {
        // std::locale("") throws when the environment names a locale the system lacks.
        return std::use_facet<std::numpunct<char>>(std::locale("")).decimal_point();
    } catch (const std::exception&) {
        return '.';
    }
}

} // namespace picturon
