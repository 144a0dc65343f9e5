/*
 * Records each box through the scripted service, drops the answer it gives, and picks the first
 * offered button by fixed preference.
 */
#include "hurrieddialogservice.h"

QMessageBox::StandardButton HurriedDialogService::message(const MessageBoxRequest& request)
{
    ScriptedDialogService::message(request);
    for (QMessageBox::StandardButton button :
         {QMessageBox::Discard, QMessageBox::No, QMessageBox::Ok, QMessageBox::Cancel}) {
        if (request.buttons & button)
            return button;
    }
    return request.defaultButton;
}
