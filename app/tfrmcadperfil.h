#pragma once

#include "app/tfrmmodelo.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace platform {
class DBGrid;
class Query;
} // namespace platform

// The profiles register: the list of profiles; a double-click opens the
// profile's rights.
class TfrmCadPerfil : public TfrmModelo
{
    Q_OBJECT

public:
    explicit TfrmCadPerfil(QWidget *owner = nullptr);

    QPushButton *btnNovo = nullptr;
    QPushButton *btnAlterar = nullptr;
    QPushButton *btnSalvar = nullptr;
    QPushButton *btnCancelar = nullptr;
    QPushButton *btnSair = nullptr;
    QTabWidget *PageControl1 = nullptr;
    platform::DBGrid *DBGrid1 = nullptr;
    QFrame *pnlPerfil = nullptr;
    QLabel *lblTitulo = nullptr;
    QLineEdit *edtPerfil = nullptr;
    QPushButton *btnSalvarPerfil = nullptr;
    QPushButton *btnCancelarPerfil = nullptr;

    platform::Query *qryPerfil = nullptr;

    void btnNovoClick();
    void btnAlterarClick();
    void btnSalvarClick();
    void btnCancelarClick();
    void btnSairClick();
    void DBGrid1DblClick();

protected:
    void FormKeyDown(QKeyEvent *event) override;

private:
    void createControls();
    void layoutControls();
    void connectControls();
    void FormCreate();
    void setButtons(bool editing);
    void showPanel(const QString &title);
};
