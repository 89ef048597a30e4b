/*
 * Handles the three-part digit line of a cheque, whether typed in a frame or read by the device on
 * COM2. The frame starts hidden; Mostra fills and shows it, and Confirma hides it and hands back
 * the text as it stands. Neither that text nor a device reading is checked here, so the caller has
 * to pass it through ValidaCodigoBarra. A device reading opens the port, loads, cuts the returned
 * line by position and closes the port.
 */
#include "cheques/codigo_barra.h"

#include "devices/leitora_cheque.h"
#include "platform/paths.h"
#include "platform/ui.h"
#include "shell/kvt_dialogos.h"
#include "shell/kvt_rotinas_sql.h"

#include <QFile>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace kvt::cheques {

int gRetornoDll = 0;

CodigoBarra CodigoBarraZerado()
{
    return {QStringLiteral("00000000"), QStringLiteral("0000000000"), QStringLiteral("000000000000")};
}

bool ValidaCodigoBarra(const CodigoBarra& c)
{
    // The length is compared first, so an empty part fails. Only '0' to '9' pass, which also
    // refuses digits of other scripts that QChar::isDigit would accept.
    auto digitos = [](const QString& t, int tamanho) {
        if (t.size() != tamanho) return false;
        for (QChar ch : t)
            if (ch < u'0' || ch > u'9') return false;
        return true;
    };
    return digitos(c.parte1, 8) && digitos(c.parte2, 10) && digitos(c.parte3, 12);
}

QuadroCodigoBarra::QuadroCodigoBarra(QWidget* pai) : QGroupBox(QStringLiteral("Código de Barra"), pai)
{
    setObjectName(QStringLiteral("frmCodigoBarra"));
    txt_codigo_barra_1 = kvt::shell::Campo(this, "txt_codigo_barra_1");
    txt_codigo_barra_2 = kvt::shell::Campo(this, "txt_codigo_barra_2");
    txt_codigo_barra_3 = kvt::shell::Campo(this, "txt_codigo_barra_3");
    txt_codigo_barra_1->setMaxLength(8);
    txt_codigo_barra_2->setMaxLength(10);
    txt_codigo_barra_3->setMaxLength(12);
    cmd_ok2 = kvt::shell::Botao(this, "cmd_ok2", QStringLiteral("O&K"));
    auto* grade = new QGridLayout(this);
    const std::pair<const char*, QLineEdit*> caixas[] = {{"Código de Barra &1", txt_codigo_barra_1},
                                                         {"Código de Barra &2", txt_codigo_barra_2},
                                                         {"Código de Barra &3", txt_codigo_barra_3}};
    int coluna = 0;
    for (const auto& [rotulo, caixa] : caixas) {
        auto* l = new QLabel(QString::fromUtf8(rotulo), this);
        l->setBuddy(caixa);
        // Label and box share a column, so the counter advances only with the box; it ends at 3,
        // where the button goes beside the third box.
        grade->addWidget(l, 0, coluna);
        grade->addWidget(caixa, 1, coluna++);
    }
    grade->addWidget(cmd_ok2, 1, coluna);
    hide();
}

void QuadroCodigoBarra::Mostra(const CodigoBarra& c)
{
    txt_codigo_barra_1->setText(c.parte1);
    txt_codigo_barra_2->setText(c.parte2);
    txt_codigo_barra_3->setText(c.parte3);
    show();
    raise();
    txt_codigo_barra_1->setFocus();
}

CodigoBarra QuadroCodigoBarra::Confirma()
{
    hide();
    return {txt_codigo_barra_1->text(), txt_codigo_barra_2->text(), txt_codigo_barra_3->text()};
}

void QuadroCodigoBarra::TeclaCaixa(int n, int& keyAscii)
{
    // Enter is consumed and returns before the digit filter; any n other than 1 or 2 leads to the
    // button.
    if (keyAscii == 13) {
        keyAscii = 0;
        QWidget* proximo = n == 1 ? static_cast<QWidget*>(txt_codigo_barra_2)
                           : n == 2 ? static_cast<QWidget*>(txt_codigo_barra_3)
                                    : static_cast<QWidget*>(cmd_ok2);
        proximo->setFocus();
        return;
    }
    FiltraTeclaNumero(keyAscii);
}

namespace {

void FechaPortaLeitora()
{
    gRetornoDll = kvt::devices::dr10::FechaPorta();
    if (gRetornoDll != 1)
        kvt::ui::MsgBox(QStringLiteral("Problemas ao Fechar a Porta de Comunicação"), kvt::ui::vbOKOnly);
}

void AbrePortaLeitora()
{
    gRetornoDll = kvt::devices::dr10::IniPortaStr(QByteArrayLiteral("COM2"), 9600);
    if (gRetornoDll != 1) {
        kvt::ui::MsgBox(QStringLiteral("Problemas ao Abrir a Porta de Comunicação"), kvt::ui::vbOKOnly);
        FechaPortaLeitora();
    }
}

}  // namespace

LeituraCheque LeChequeLeitora()
{
    LeituraCheque l;
    AbrePortaLeitora();
    // The reading is tried whatever the opening answered; its own answer is then told.
    const int resposta = kvt::devices::dr10::DRCarrega();
    if (resposta == 4) {
        kvt::ui::MsgBox(QStringLiteral("Cheque Não Inserido!"), kvt::ui::vbOKOnly);
    } else if (resposta != 1) {
        kvt::ui::MsgBox(QStringLiteral("Erro não identificado! ") + QString::number(resposta), kvt::ui::vbOKOnly);
    } else {
        QFile f(kvt::paths::toLocal(QString::fromLatin1(kvt::devices::dr10::kArquivoRetorno)));
        if (f.open(QIODevice::ReadOnly)) {
            const QString linha = QString::fromLatin1(f.readLine()).remove(u'\r').remove(u'\n');
            l.lido = true;
            // Offsets count from 0 and skip the characters at 0, 9 and 20. The cheque number
            // starts at 13, three into the second part (10), and the account at 24, three into the
            // third (21). A shorter line gives shorter or empty pieces, which ValidaCodigoBarra
            // would refuse.
            l.codigo = {linha.mid(1, 8), linha.mid(10, 10), linha.mid(21, 12)};
            l.cheque = linha.mid(13, 6);
            l.conta = linha.mid(24, 8);
        }
    }
    // Reached after every answer of the reader, so gRetornoDll leaves here with the code of the
    // closing.
    FechaPortaLeitora();
    return l;
}

}  // namespace kvt::cheques
