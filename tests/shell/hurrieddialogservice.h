#ifndef HURRIEDDIALOGSERVICE_H
#define HURRIEDDIALOGSERVICE_H

#include "scripteddialogservice.h"

// Answers every question as a person in a hurry: discard changes, no
// repair, no recovery. For the stress tests that click through the window
// at random and must never stop at a box.
class HurriedDialogService : public ScriptedDialogService
{
public:
    QMessageBox::StandardButton message(const MessageBoxRequest& request) override;
};

#endif // HURRIEDDIALOGSERVICE_H
