#pragma once

#include <QString>

#include <functional>
#include <memory>

class TWizardWindow;

// What a wizard program tells the runner about itself.
struct WizardProgram {
    QString applicationName; // its settings
    QString title;           // the caption of every box
    bool unattended = false;
};

// Runs a wizard program to its end and returns its exit code. An unattended
// run needs no screen: it also runs where there is none (a service, a remote
// shell). The toolkit sees none of the program's arguments; the program ends
// when its flow says so (toolEnded), not when a window closes. `start` makes
// the main window once the application exists (and shows it as the program
// wants); the window goes before the application.
int RunWizardProgram(int argc, char** argv, const WizardProgram& program,
                     const std::function<std::unique_ptr<TWizardWindow>()>& start);
