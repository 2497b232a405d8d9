#pragma once

#include "app/searchdialog.h"

class QLineEdit;

namespace platform {
class RadioGroup;
}

// The small searches of the return to a supplier, the "nota a negociar" and
// the Serie D documents: each lists as the text is typed and hands its pick
// to the field its opener named.

// Resale products by description, for a return by internal code.
class TfrmProcProdutoDev : public SearchDialog
{
    Q_OBJECT
public:
    explicit TfrmProcProdutoDev(QWidget *owner = nullptr);
};

// Resale products by description, showing their EAN 13, for a return by EAN 13.
class TfrmProdProdEAN13Dev : public SearchDialog
{
    Q_OBJECT
public:
    explicit TfrmProdProdEAN13Dev(QWidget *owner = nullptr);
};

// Customers marked as suppliers, by name.
class TfrmProcFornecDev : public SearchDialog
{
    Q_OBJECT
public:
    explicit TfrmProcFornecDev(QWidget *owner = nullptr);
};

// Resale products whose fiscal stock exceeds their physical stock, with the
// difference: what a "nota a negociar" may take.
class TfrmProcProdNFNegociar : public SearchDialog
{
    Q_OBJECT
public:
    explicit TfrmProcProdNFNegociar(QWidget *owner = nullptr);
};

// Customers by name, for a Serie D document.
class TfrmProcCliSerieD : public SearchDialog
{
    Q_OBJECT
public:
    explicit TfrmProcCliSerieD(QWidget *owner = nullptr);
};

// Products by description, for a Serie D line.
class TfrmProcuraProdutoSerieD : public SearchDialog
{
    Q_OBJECT
public:
    explicit TfrmProcuraProdutoSerieD(QWidget *owner = nullptr);
};

// A typed Serie D document, by customer name, kind and number: the pick hands
// the document's key to its opener.
class TfrmProcNF : public SearchDialog
{
    Q_OBJECT
public:
    explicit TfrmProcNF(QWidget *owner = nullptr);

    platform::RadioGroup *rgTipo = nullptr; // "Cupom Fiscal", "Nota Fiscal"
    QLineEdit *edtNumero = nullptr;

    void edtNumeroExit();

protected:
    void bindSearch(const QString &text) override;
};
