#pragma once

#include "app/registerwindow.h"

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

// The profiles register: the list of profiles, named in a small panel under
// the list; a double-click opens the profile's rights.
class TfrmCadPerfil : public RegisterWindow
{
    Q_OBJECT

public:
    explicit TfrmCadPerfil(QWidget *owner = nullptr);

    QFrame *pnlPerfil = nullptr;
    QLabel *lblTitulo = nullptr;
    QLineEdit *edtPerfil = nullptr;
    QPushButton *btnSalvarPerfil = nullptr;
    QPushButton *btnCancelarPerfil = nullptr;

    platform::Query *qryPerfil = nullptr;

    void btnNovoClick() override;
    void btnAlterarClick() override;
    void btnSalvarClick() override;
    void btnCancelarClick() override;
    void DBGrid1DblClick() override;

protected:
    bool validateBeforeSave() override;

private:
    void showPanel(const QString &title);
};
