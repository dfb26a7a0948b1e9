#pragma once

#include <QString>

namespace picturon::ui {

// A caption as text, without the "&" that marks its Alt key ("&&" is a plain "&").
inline QString WithoutMnemonic(QString caption) {
    caption.replace("&&", QChar(0x1));
    caption.remove('&');
    caption.replace(QChar(0x1), '&');
    return caption;
}

} // namespace picturon::ui
