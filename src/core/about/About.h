#pragma once

#include <QColor>
#include <QDialog>
#include <QStringList>

class QFrame;
class QLabel;
class QPushButton;

namespace quarvo::core {

// The web site of the program's maker, opened from the About box.
inline const QString MakerWebAddress = QStringLiteral("https://www.ombrevale.example/quarvo");

// A colour written as three whole numbers separated by commas ("128, 0, 128"; blanks after the
// commas are optional), each taken modulo 256. Raises ConversionError on any other form.
QColor StrToRGBColor(const QString& s);

// The About box: the program's identity, its version and a link to the maker's site that
// changes colour like a browser link (hover, visited).
class TAboutBox : public QDialog {
    Q_OBJECT
public:
    explicit TAboutBox(QWidget* parent = nullptr);

    QFrame* Panel1 = nullptr;
    QLabel* Image1 = nullptr;  // product picture
    QLabel* Copyright = nullptr;
    QLabel* MakerLine = nullptr;
    QLabel* VersionLabel = nullptr;
    QLabel* VersionNumber = nullptr;
    QLabel* Comments = nullptr;
    QLabel* OwnerLine = nullptr;
    QLabel* DatabaseCredit = nullptr;
    QLabel* AccessCredit = nullptr;
    QLabel* Image3 = nullptr;
    QLabel* Image4 = nullptr;
    QLabel* Image2 = nullptr;  // maker's logo, clickable
    QFrame* Shape1 = nullptr;
    QLabel* UpdatesLabel = nullptr;
    QLabel* InternetLinkLabel = nullptr;
    QPushButton* OKButton = nullptr;

    QColor linkColour() const;
    QColor normalColour() const { return FNormalColor; }
    QColor hoverColour() const { return FHoverColor; }
    QColor visitedColour() const { return FVisitedColor; }

    void FormCreate();
    void GetVersionInformation(const QStringList& keys, int last);

    void InternetLinkLabelMouseMove();
    void InternetLinkLabelClick();
    void FormMouseMove();
    void Image2Click();
    void Image2MouseMove();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildWindow();
    void setLinkColour(const QColor& colour);
    void watchPointer(QWidget* widget);

    QColor FNormalColor;
    QColor FHoverColor;
    QColor FVisitedColor;
};

}  // namespace quarvo::core
