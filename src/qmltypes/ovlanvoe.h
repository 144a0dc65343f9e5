#ifndef OVLANVOE_H
#define OVLANVOE_H

#include "lanvoe.h"

// The program's QML support object, available to QML as "Utilities".
class OvLanvoe : public Lanvoe
{
    Q_OBJECT

public:
    explicit OvLanvoe(QObject* parent = nullptr);
    ~OvLanvoe() override;

    // Registers every type the program's QML documents create or use:
    // the filter panels' types in "com.orvanta.qml" 1.0, the colour items
    // and timeline items in "Orvanta.Controls" 1.0. Once, before the first
    // QML document loads.
    static void registerCommonTypes();
};

#endif // OVLANVOE_H
