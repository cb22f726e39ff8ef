#include "app/startup.h"

#include "ui/main/form2.h"
#include "ui/runtime/form_runtime.h"
#include "ui/windows/form3.h"
#include "ui/windows/frm_about.h"

namespace vantorcl
{

FrmSplash* StartProgram(FormRuntime& runtime, int splashIntervalMs)
{
    auto showMain = [&runtime]
    {
        // Loading the main window runs its opening: caption, fill rule, maybe a message.
        auto* mainWindow = new Form2(runtime);
        mainWindow->SetHelpWindows([&runtime](QWidget* owner)
                                   { ShowPlayabilityLegend(runtime, owner); },
                                   [&runtime](QWidget* owner) { ShowAboutBox(runtime, owner); });
        mainWindow->show();
    };
    auto* splash = new FrmSplash(runtime, showMain, splashIntervalMs);
    splash->show();
    return splash;
}

} // namespace vantorcl
