#pragma once

#include "app/tfrmmodelo.h"

class QCheckBox;
class QPushButton;

namespace platform {
class DateEdit;
}

// Writes a period's invoices for the Fortes accounting system: the incoming
// ones, the outgoing ones or both.
class TfrmIntegracaoFortes : public TfrmModelo
{
    Q_OBJECT

public:
    explicit TfrmIntegracaoFortes(QWidget *owner = nullptr);

    platform::DateEdit *d1 = nullptr;
    platform::DateEdit *d2 = nullptr;
    QCheckBox *chkEntradas = nullptr;
    QCheckBox *chkSaidas = nullptr;
    QPushButton *Button1 = nullptr; // "Gerar Arquivo"
    QPushButton *btnSair = nullptr;

    void Button1Click();
    void btnSairClick();
};
