/*
 * Declares the register form of cadprodinacabado: a RegisterWindow with its own edits, whose
 * overrides change the list search, the values of a new row and the grid's keys.
 */
#pragma once

#include "app/registerwindow.h"

class QGroupBox;
class QLineEdit;

// The unfinished (intermediate) products of the old production model.
class TfrmCadProdInacabado : public RegisterWindow
{
    Q_OBJECT

public:
    explicit TfrmCadProdInacabado(QWidget *owner = nullptr);

    QLineEdit *Edit1 = nullptr; // the list's search
    QLineEdit *edtCodigo = nullptr;
    QLineEdit *edtDtCadastro = nullptr;
    QLineEdit *edtCodUsuario = nullptr;
    QLineEdit *edtUsuario = nullptr;
    QLineEdit *edtDescricao = nullptr;
    QLineEdit *edtSetor = nullptr;
    QGroupBox *rgUnidade = nullptr;

    void listSearch() override;
    // Not an override: the constructor ties it to leaving edtSetor.
    void edtSetorExit();

protected:
    void newRowDefaults() override;
    bool eventFilter(QObject *watched, QEvent *event) override;
};
