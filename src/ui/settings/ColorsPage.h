#pragma once

#include "TranslationScript.h"
#include "settings/SettingsPages.h"

#include <QObject>

namespace picturon::ui {

// Keeps the Colors page's explanations in step with its colours and the page style: the
// preview, each text's contrast beside its colour, and the warnings below; and sets all
// colours from a preset. Lives as long as the page it explains.
class ColorsPageUpdates : public QObject {
public:
    ColorsPageUpdates(SettingsPages& pages, const Translator& texts);

private:
    void Refresh();

    SettingsPages& Pages_;
    const Translator& Texts_;
};

} // namespace picturon::ui
