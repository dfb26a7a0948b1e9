/*
 * Lets a disabled widget's hint say why it is disabled. The reason is kept as a dynamic property,
 * and one filter shared by the whole program answers hint events of disabled widgets with
 * HintShown's combined text.
 */
#include "DisabledHint.h"

#include <QCoreApplication>
#include <QHelpEvent>
#include <QToolTip>
#include <QVariant>
#include <QWidget>

namespace picturon::ui {

namespace {

const char* const ReasonProperty = "disabledReason";

// Shows the hint with its reason; one for the whole program.
class ReasonHints : public QObject {
public:
    static ReasonHints& Shared() {
        // Made on first use and parented to the application object, which deletes it; an
        // application object must exist by then.
        static auto* hints = new ReasonHints(QCoreApplication::instance());
        return *hints;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* control = qobject_cast<QWidget*>(watched);
        // Only hint events of disabled widgets are handled here; all other events go on to the
        // widget unchanged.
        if (event->type() != QEvent::ToolTip || !control || control->isEnabled())
            return false;
        const QString hint = HintShown(control);
        if (hint.isEmpty())
            return false;
        QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), hint, control);
        return true;
    }

private:
    using QObject::QObject;
};

} // namespace

void ExplainWhenDisabled(QWidget* control, const QString& reason) {
    // An empty reason still leaves the property valid, so setting a reason again never installs
    // the filter twice.
    if (!control->property(ReasonProperty).isValid())
        control->installEventFilter(&ReasonHints::Shared());
    control->setProperty(ReasonProperty, reason);
    // The description follows the enabled state at the moment of this call.
    control->setAccessibleDescription(control->isEnabled() ? QString() : reason);
}

QString HintShown(const QWidget* control) {
    const QString reason = control->property(ReasonProperty).toString();
    if (control->isEnabled() || reason.isEmpty())
        return control->toolTip();
    // Example: hint "Crop" and reason "Select a picture" give "Crop\nSelect a picture"; with no
    // hint, the reason alone.
    return control->toolTip().isEmpty() ? reason : control->toolTip() + "\n" + reason;
}

} // namespace picturon::ui
