#pragma once

#include "app/tfrmmodelo.h"

#include <QFile>

#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;

// Opens a file of the NF-e import layout and shows a few of its fields: the
// first lines, the series and number of the invoice and the customer's name.
// It writes nothing.
class TfrmAtualizacaoNFe : public TfrmModelo
{
    Q_OBJECT

public:
    explicit TfrmAtualizacaoNFe(QWidget *owner = nullptr);

    QPushButton *BitBtn1 = nullptr; // choose and read the file
    QPushButton *Button1 = nullptr; // show the fields
    QPushButton *btnSair = nullptr;
    QLineEdit *Edit1 = nullptr; // a length
    QLineEdit *Edit2 = nullptr; // a start position
    QLabel *lblArquivo = nullptr;
    QLabel *Label1 = nullptr, *Label2 = nullptr, *Label3 = nullptr, *Label4 = nullptr, *Label5 = nullptr,
           *Label6 = nullptr, *Label7 = nullptr;
    QLabel *lblCliente = nullptr; // the customer's name of record E

    void BitBtn1Click();
    void Button1Click();
    void openFile(const QString &path); // BitBtn1 after the file dialog
    void btnSairClick();

private:
    void createControls();
    void layOut();
    QString nextLine();

    std::unique_ptr<QFile> m_file;
    QString m_line3;
};

// The characters of a "|"-separated line met from its second character on
// while `count` separators have been passed.
QString separatedField(const QString &line, int count);
