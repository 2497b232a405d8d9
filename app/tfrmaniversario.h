#pragma once

#include "app/tfrmmodelo.h"

class QLabel;
class QPushButton;

// The birthday greeting the login shows on the user's birthday.
class TfrmAniversario : public TfrmModelo
{
    Q_OBJECT

public:
    explicit TfrmAniversario(QWidget *owner = nullptr);

    // The employee's short name, else his name.
    void setEmployeeName(const QString &name);

    QLabel *Label1 = nullptr;       // "Parabéns pelo seu aniversário!!!"
    QLabel *Label1Sombra = nullptr; // its silver shadow
    QLabel *lblNome = nullptr;
    QLabel *lblNomeSombra = nullptr;
    QPushButton *btnOK = nullptr;

private:
    void createControls();
    void layoutControls();
};
