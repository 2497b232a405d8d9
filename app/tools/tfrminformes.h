#pragma once

#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QPushButton;

// The about box: the program, its maker and the developer's contact.
class TfrmInformes : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmInformes(QWidget *owner = nullptr);

    QLabel *Label1 = nullptr;
    QPushButton *Button1 = nullptr; // Mande um E-mail
    QPlainTextEdit *Memo1 = nullptr;

    void Button1Click();
};
