#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

namespace vantorcl
{

class FormRuntime;

// The About box: the application's title, its version and the version of the list data,
// read from the settings file when the box is loaded. Created anew for every opening; it
// joins the loaded forms on creation and leaves them when OK, Enter, Escape or the close
// button unloads it.
class FrmAbout final : public QDialog
{
    Q_OBJECT

public:
    FrmAbout(FormRuntime& runtime, QWidget* owner);

public slots:
    // Escape and the title bar's close button end here.
    void reject() override;

private:
    void CreateControls();
    void OnLoad();
    // The box's description for assistive technologies: its texts, read at load.
    void DescribeByTexts();
    void OnCmdOkClick();
    void Unload();

    FormRuntime& m_runtime;
    QLabel* m_picIcon = nullptr;
    QPushButton* m_cmdOk = nullptr;
    QLabel* m_label1 = nullptr;
    QLabel* m_lblDescription = nullptr;
    QLabel* m_lblTitle = nullptr;
    QLabel* m_lblVersion = nullptr;
};

// Opens a new About box modal, owned by `owner`, centred on the screen, and returns once it
// has been unloaded.
void ShowAboutBox(FormRuntime& runtime, QWidget* owner);

} // namespace vantorcl
