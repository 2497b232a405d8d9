#pragma once

#include <QList>
#include <QString>

#include <functional>
#include <initializer_list>
#include <utility>

class QGridLayout;
class QLabel;
class QLayout;
class QWidget;

// A short declarative layout for screens, in the manner of Qt Creator's
// layout builders:
//
//     using namespace layout;
//     Form{
//         {u"Código:", DBText1, u"Seção:", edtSecao},
//         {u"Departamento:", HBox{edtCodDepto, lblDepartamento}},
//         {Group{u"Preço", Form{{u"Custo:", edtCusto}, {u"Venda:", edtVenda}}}},
//     }.attachTo(tsDetalhes);
//
// A Form is a grid of rows; a row holds captions (a text becomes a label) and
// fields side by side, the last cell of a row spanning what is left of the
// grid. Every control keeps at least its size hint and every caption its full
// text, so a window too small for its contents grows (see TfrmModelo) instead
// of squashing them; Scroll puts a part that may still not fit into a
// scrolling area.
namespace layout {

// Builds into a parent widget; yields a widget or a layout.
struct Built
{
    QWidget *widget = nullptr;
    QLayout *layout = nullptr;
    int stretch = 0;
};

// A label of the screen's own (named, shown or hidden by the screen) that
// stands in a form as a caption: its column keeps its width.
struct Caption
{
    QLabel *label;
};

class Item
{
public:
    Item(const Caption &caption);
    Item(QWidget *widget);
    Item(const QString &caption);
    Item(const char16_t *caption) : Item(QString::fromUtf16(caption)) {}
    Item(const char *caption) = delete; // captions are u"..." texts
    template <typename T, typename = decltype(std::declval<const T &>().build(nullptr))>
    Item(const T &part) : m_build([part](QWidget *parent) { return part.build(parent); })
    {
    }

    Built build(QWidget *parent) const { return m_build(parent); }
    bool isCaption() const { return m_caption; }

private:
    std::function<Built(QWidget *)> m_build;
    bool m_caption = false;
};

// Rows of captions and fields on a grid.
class Form
{
public:
    Form(std::initializer_list<std::initializer_list<Item>> rows);
    // Rows made at run time (a table of fields).
    explicit Form(QList<QList<Item>> rows) : m_rows(std::move(rows)) {}
    Built build(QWidget *parent) const;
    // Lays the form out on the widget (into its box layout when it has one).
    QGridLayout *attachTo(QWidget *widget) const;

private:
    QList<QList<Item>> m_rows;
};

// Items left to right / top to bottom.
class HBox
{
public:
    HBox(std::initializer_list<Item> items) : m_items(items) {}
    Built build(QWidget *parent) const;
    QLayout *attachTo(QWidget *widget) const;

private:
    QList<Item> m_items;
};

class VBox
{
public:
    VBox(std::initializer_list<Item> items) : m_items(items) {}
    Built build(QWidget *parent) const;
    QLayout *attachTo(QWidget *widget) const;

private:
    QList<Item> m_items;
};

// A titled frame around its content.
class Group
{
public:
    Group(const QString &title, Item content, const char *name = nullptr)
        : m_title(title), m_content(std::move(content)), m_name(name)
    {
    }
    Built build(QWidget *parent) const;

private:
    QString m_title;
    Item m_content;
    const char *m_name;
};

// Pages of a tab widget; the tab widget's name for the tests.
class Tabs
{
public:
    Tabs(const char *name, std::initializer_list<std::pair<QString, Item>> pages)
        : m_name(name), m_pages(pages)
    {
    }
    Built build(QWidget *parent) const;

private:
    const char *m_name;
    QList<std::pair<QString, Item>> m_pages;
};

// A part that scrolls when the window cannot give it its room: until then it
// asks for all of it. Its scrolling area carries the property kMayScroll,
// which the window sets once it has grown as far as the screen allows.
inline constexpr char kMayScroll[] = "mayScroll";
class Scroll
{
public:
    explicit Scroll(Item content) : m_content(std::move(content)) {}
    Built build(QWidget *parent) const;

private:
    Item m_content;
};

// Takes the room left over in a box.
struct Stretch
{
    int factor = 1;
    Built build(QWidget *) const { return {nullptr, nullptr, factor}; }
};

// A control never squashed below its size hint (captions keep their text).
void keepSizeHint(QWidget *widget);

} // namespace layout
