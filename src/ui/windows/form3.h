#pragma once

#include <QDialog>

class QLabel;

namespace vantorcl
{

class FormRuntime;

// The legend of the playability levels. Created anew for every opening; it joins the loaded
// forms on creation and leaves them when its title bar's close button unloads it. It has a
// task-bar button of its own, takes no keys and has no buttons.
class Form3 final : public QDialog
{
    Q_OBJECT

public:
    Form3(FormRuntime& runtime, QWidget* owner);

    // The text of `pl` exactly as built, line breaks as carriage return and line feed.
    QString LegendText() const { return m_legend; }

public slots:
    // The close button ends here.
    void reject() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void OnLoad();

    FormRuntime& m_runtime;
    QLabel* m_pl = nullptr;
    QString m_legend;
};

// Opens a new legend window modal, owned by `owner` and centred over it, and returns once it
// has been unloaded.
void ShowPlayabilityLegend(FormRuntime& runtime, QWidget* owner);

} // namespace vantorcl
