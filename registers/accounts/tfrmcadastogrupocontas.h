#pragma once

#include "app/registerwindow.h"

class QLabel;
class QLineEdit;

// The groups of the management accounts. The list edits the descriptions in
// place as well; a group still holding accounts is not deleted.
class TfrmCadastoGrupoContas : public RegisterWindow
{
    Q_OBJECT

public:
    explicit TfrmCadastoGrupoContas(QWidget *owner = nullptr);

    QLabel *lblCodigo = nullptr;
    QLineEdit *edtDescricao = nullptr;

    void btnSalvarClick() override;
    void btnCancelarClick() override;
    void btnExcluirClick() override;

    // What still points at a group and keeps it from deletion.
    static QList<Reference> references();

protected:
    ButtonStates buttonStates(Mode mode) const override;
};
