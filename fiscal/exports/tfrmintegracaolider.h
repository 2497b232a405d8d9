#pragma once

#include "app/tfrmmodelo.h"

class QPushButton;

namespace platform {
class DateEdit;
}

// Writes the period's incoming invoices for the Líder accounting system.
class TfrmIntegracaoLider : public TfrmModelo
{
    Q_OBJECT

public:
    explicit TfrmIntegracaoLider(QWidget *owner = nullptr);

    platform::DateEdit *d1 = nullptr;
    platform::DateEdit *d2 = nullptr;
    QPushButton *Button1 = nullptr; // "Gerar Arquivo"
    QPushButton *btnSair = nullptr;

    void Button1Click();
    void btnSairClick();
};
