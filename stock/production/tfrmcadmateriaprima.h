#pragma once

#include "app/registerwindow.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;

// The raw materials of the old production model, with the product that
// stands for each in stock.
class TfrmCadMateriaPrima : public RegisterWindow
{
    Q_OBJECT

public:
    explicit TfrmCadMateriaPrima(QWidget *owner = nullptr);

    QLineEdit *Edit1 = nullptr; // the list's search
    QLabel *lblCodigo = nullptr;
    QLabel *lblCodUsuario = nullptr;
    QLabel *lblUsuario = nullptr;
    QLabel *lblDtCadastro = nullptr;
    QLineEdit *edtDescricao = nullptr;
    QLineEdit *edtCodProd = nullptr;
    QGroupBox *rgUnidade = nullptr;
    QMenu *PopupMenu1 = nullptr;

protected:
    void newRowDefaults() override;
};
