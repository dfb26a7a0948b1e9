#pragma once

#include "RtfReader.h"

#include <string>

// A small document as a word processor writes it: fonts (1 Cyrillic, 2 Symbol), colours
// (1 pure blue, 2 navy), then body.
inline std::string Rtf(const std::string& body) {
    return "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}"
           "{\\f1\\fnil\\fcharset204 Cyrillic Font;}{\\f2\\fnil\\fcharset2 Symbol;}}"
           "{\\colortbl ;\\red0\\green0\\blue255;\\red0\\green0\\blue128;}"
           "\\viewkind4\\uc1\\pard\\f0\\fs20 " +
           body + "\\par\r\n}\r\n";
}
