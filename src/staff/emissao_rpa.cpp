/*
 * Takes the receipt's values from a screen and draws them at fixed centimetre positions on the
 * printer. Activation fills the boxes with defaults from the globals and the settings, unless the
 * date box already holds a valid date. ValidaCampos checks what was typed, and GeraRelatorio packs
 * the texts into a DadosRpa, has ImprimeRpa draw them and ends the print job itself. Text is
 * measured through a function handed to DivideTexto and ComAsteriscos, so those two know no
 * printer, but the font must be set before they are called.
 */
#include "staff/emissao_rpa.h"

#include "platform/format.h"
#include "platform/ui.h"
#include "shell/event_wiring.h"
#include "shell/kvt_auditoria.h"
#include "shell/kvt_caixa_valor.h"
#include "shell/kvt_datas.h"
#include "shell/kvt_dialogos.h"
#include "shell/kvt_impressao.h"
#include "shell/kvt_rotinas_sql.h"
#include "shell/kvt_rotinas_texto.h"
#include "shell/kvt_variaveis_globais.h"
#include "staff/folha_campos.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace kvt::staff {

using namespace kvt::shell;

std::pair<QString, QString> DivideTexto(const QString& texto, double limite, const LarguraTexto& largura)
{
    // Measures the beginning with one more character each turn, so n ends as the count that still
    // fits. With characters 1 wide and a limit of 3, "ABCDE" gives "ABC" and "DE". When not even
    // the first character fits, the first part is empty and the rest is the whole text.
    int n = 0;
    while (n < texto.size() && largura(texto.left(n + 1)) <= limite) ++n;
    return {texto.left(n), texto.mid(n)};
}

QString ComAsteriscos(const QString& texto, double limite, const LarguraTexto& largura)
{
    QString t = texto;
    // The width is tested with the next asterisk already added, so a text without room for one
    // comes back unchanged. With characters 1 wide and a limit of 5, "AB" becomes "AB***". The cap
    // ends the loop when the measure never passes the limit, for example if it answers 0.
    for (int i = 0; i < 1000 && largura(t + u'*') <= limite; ++i) t += u'*';
    return t;
}

PadroesRpa LePadroesRpa()
{
    const auto le = [](const char* chave) { return LeIni(QStringLiteral("RPA"), QString::fromUtf8(chave), gArquivoIni); };
    // The values fill PadroesRpa by position, so this order must follow the declaration of its
    // fields; all four are strings and a swap would still compile.
    return {le("CPF"), le("Identidade"), le("Orgao Emissor"), le("Nome")};
}

void ImprimeRpa(kvt::print::Printer& p, const DadosRpa& d)
{
    // Measures with the font and scale the printer has at the moment of each call, not those it
    // had when the lambda was made.
    const LarguraTexto largura = [&p](const QString& t) { return p.TextWidth(t); };
    p.setScaleMode(kvt::print::vbCentimeters);
    p.setFontName(QStringLiteral("Arial"));
    p.setFontBold(false);
    p.setFontSize(14);
    ImprimeEsquerda(p, d.razaoSocial, 0.5, 14, 3.0, true);
    ImprimeEsquerda(p, d.cgc, 14.7, 19.5, 3.0, true);
    // The size changes before the first split below, because the cut points depend on the width of
    // the text in the font it is printed in.
    p.setFontSize(10);
    // The limit is the width of the first box, 19.5 - 13.2 = 6.3 cm; what does not fit there
    // continues at the left of the next line.
    const auto servicos = DivideTexto(d.servicos, 6.3, largura);
    ImprimeDireita(p, servicos.first, 13.2, 19.5, 3.8, true);
    ImprimeEsquerda(p, servicos.second, 0.5, 6.5, 4.5, true);
    const QString valor = Format(d.valor, QStringLiteral("###,##0.00"));
    ImprimeDireita(p, valor, 10, 14, 4.5, true);
    // The amount in words is cut the same way: 19.5 - 14.6 = 4.9 cm beside the figure, then the
    // rest on a line of 19.5 - 0.5 = 19 cm, where asterisks take up the space left after the
    // words.
    const auto extenso = DivideTexto(ValorExtenso(d.valor), 4.9, largura);
    ImprimeDireita(p, extenso.first, 14.6, 19.5, 4.5, true);
    ImprimeEsquerda(p, ComAsteriscos(extenso.second, 19, largura), 0.5, 19.5, 5.1, true);
    ImprimeEsquerda(p, ComAsteriscos(QString(), 19, largura), 0.5, 14.3, 5.8, true);
    // Nothing is subtracted between these three boxes, so one formatted string serves them all.
    for (double y : {6.95, 8.3, 11.9}) ImprimeDireita(p, valor, 16.5, 19, y, true);
    ImprimeCentro(p, d.cpf, 1.7, 9.5, 12.2, true);
    ImprimeCentro(p, d.identidade, 0.4, 4, 13.9, true);
    ImprimeCentro(p, d.orgaoEmissor, 4, 9.5, 13.9, true);
    ImprimeCentro(p, d.cidade, 0.4, 6.8, 15.0, true);
    // The date box is cut by its character positions.
    ImprimeCentro(p, d.data.mid(0, 2), 7, 7.75, 14.9, true);
    // Positions 2 and 5 hold the slashes and are skipped: "05/03/2005" prints as 05, 03 and 2005
    // in three boxes.
    ImprimeCentro(p, d.data.mid(3, 2), 7.75, 8.63, 14.9, true);
    ImprimeCentro(p, d.data.mid(6, 4), 8.55, 9.55, 14.9, true);
    ImprimeCentro(p, d.nome, 9.7, 19.5, 15.0, true);
}

// ---------------------------------------------------------------------------------------------

emissao_rpa::emissao_rpa(QWidget* parent) : TelaRelatorio(QStringLiteral("emissao_rpa"), parent)
{
    setWindowTitle(QStringLiteral("Emissão de R.P.A."));
    setAuditoriaAbertura(false);   // every activation writes its own opening row
    cmd_visualizar->hide();        // the receipt goes straight to the printer
    txt_razao_social = Campo(this, "txt_razao_social");
    msk_cgc = Campo(this, "msk_cgc");
    msk_cgc->setMaxLength(14);
    txt_proveniente = Campo(this, "txt_proveniente");
    txt_valor = Campo(this, "txt_valor");
    txt_valor->setAlignment(Qt::AlignRight);
    txt_cpf = Campo(this, "txt_cpf");
    txt_identidade = Campo(this, "txt_identidade");
    txt_orgao_emissor = Campo(this, "txt_orgao_emissor");
    txt_cidade = Campo(this, "txt_cidade");
    msk_data = CampoData(this, "msk_data");
    txt_nome = Campo(this, "txt_nome");
    cmd_data = BotaoCalendario(this);
    // Every box as wide as what it holds: the company's and the payee's names, the services.
    for (QLineEdit* texto : {txt_razao_social, txt_proveniente, txt_nome}) LarguraDeLetras(texto, 40);
    LarguraDeLetras(txt_cidade, 30);
    LarguraDeLetras(txt_identidade, 15);
    LarguraDeLetras(txt_orgao_emissor, 10);
    LarguraDoTexto(msk_cgc, QStringLiteral("00000000000000"));
    LarguraDoTexto(txt_cpf, QStringLiteral("000.000.000-00"));
    LarguraDoValor(txt_valor);

    QGridLayout* grade = GradeDeCampos(this, {
        {"Razão social", txt_razao_social}, {"C.G.C.", msk_cgc},        {"Serviços prestados", txt_proveniente},
        {"&Valor", txt_valor},              {"C.P.F.", txt_cpf},        {"N. Identidade", txt_identidade},
        {"Órgão Emissor", txt_orgao_emissor}, {"Cidade", txt_cidade}, {"Data de &Emissão", msk_data},
        {"N&ome", txt_nome}});
    // Row 8 is the row of msk_data, the ninth pair in the list above; a field inserted before it
    // moves the date and this number must follow.
    grade->addWidget(cmd_data, 8, 2);
    areaCampos()->addLayout(grade);

    auto* w = EventWiring::of(this) ? EventWiring::of(this) : new EventWiring(this);
    w->activate([this] { Form_Activate(); })
        .click(cmd_data, [this] { cmd_data_Click(); })
        .lostFocus(msk_cgc, [this] { msk_cgc_LostFocus(); })
        .gotFocus(txt_proveniente, [this] { txt_proveniente_GotFocus(); })
        .gotFocus(txt_valor, [this] { txt_valor_GotFocus(); })
        .keyPress(txt_valor, [this](int& k) { txt_valor_KeyPress(k); })
        .lostFocus(txt_valor, [this] { txt_valor_LostFocus(); });
    // Enter walks the fields down to Imprimir.
    QWidget* ordem[] = {txt_razao_social, msk_cgc, txt_proveniente, txt_valor, txt_cpf, txt_identidade,
                        txt_orgao_emissor, txt_cidade, msk_data, txt_nome, cmd_imprimir};
    // Stops one short of the end because each entry needs a successor; cmd_imprimir is a target
    // and gets no handler here.
    for (int i = 0; i + 1 < int(std::size(ordem)); ++i) {
        if (ordem[i] == txt_valor) continue;   // its own key handler
        QWidget* proximo = ordem[i + 1];
        // The target is captured by value, since the local is a new one on each turn and is gone
        // when the key arrives.
        w->keyPress(ordem[i], [proximo](int& k) { EnterPara(k, proximo); },
                    ordem[i]->objectName() + QStringLiteral("_KeyPress"));
    }
    CentralizaForm(this);
}

// Overwrites every box except msk_cgc, which keeps what it holds. Setting the date here is also
// what tells Form_Activate that the defaults are in place.
void emissao_rpa::CarregaPadroesRpa()
{
    const PadroesRpa padroes = LePadroesRpa();
    txt_razao_social->setText(gNomeEmpresa);
    txt_proveniente->setText(QStringLiteral("LOCAÇÃO/MANUTENÇÃO NO KAVETRA"));
    txt_valor->setText(QStringLiteral("130,00"));
    txt_cpf->setText(padroes.cpf);
    txt_identidade->setText(padroes.identidade);
    txt_orgao_emissor->setText(padroes.orgaoEmissor);
    txt_nome->setText(padroes.nome);
    txt_cidade->setText(gCidadeEmpresa.trimmed());
    msk_data->setText(gDataDef.toString(QStringLiteral("dd/MM/yyyy")));
}

void emissao_rpa::Form_Activate()
{
    GravaAuditoria(1, nomeTela(), AuditoriaAbertura);
    // A valid date stands for "already filled", so coming back to the screen keeps what was typed.
    // If the date was cleared meanwhile, the defaults are loaded again over the other boxes.
    if (DataDoCampo(msk_data).isValid()) return;
    CarregaPadroesRpa();
    txt_razao_social->setFocus();
}

void emissao_rpa::cmd_data_Click()
{
    DataDoCalendario(msk_data);
    txt_nome->setFocus();
}

void emissao_rpa::msk_cgc_LostFocus()
{
    const QString cgc = msk_cgc->text().trimmed();
    // A number that is empty or shorter than 14 characters is let go, which keeps the field
    // optional; a full one with wrong check digits takes the focus back without a message.
    if (cgc.size() == 14 && !ValidaCnpj(cgc)) msk_cgc->setFocus();
}

void emissao_rpa::txt_proveniente_GotFocus() { txt_proveniente->selectAll(); }
void emissao_rpa::txt_valor_GotFocus() { txt_valor->selectAll(); }

void emissao_rpa::txt_valor_KeyPress(int& keyAscii)
{
    CaixaValorKeyPress(keyAscii);
    EnterPara(keyAscii, txt_cpf);
}

void emissao_rpa::txt_valor_LostFocus()
{
    CaixaValorLostFocus(txt_valor, QStringLiteral("###,##0.00"));
}

bool emissao_rpa::ValidaCampos()
{
    const auto vazio = [](const QLineEdit* c) { return c->text().trimmed().isEmpty(); };
    // The conditions are all worked out before the call, and the list follows the screen from top
    // to bottom, so the topmost failing field is the one told. The amount check also covers
    // GeraRelatorio, which needs an amount it can read.
    return ConfereChecagens({
        {vazio(txt_razao_social), "Informe a razão social.", txt_razao_social},
        {vazio(txt_proveniente), "Informe os servicos prestados.", txt_proveniente},
        {!ValorAcimaDeZero(txt_valor), "Informe o valor.", txt_valor},
        {vazio(txt_cpf), "Informe o CPF.", txt_cpf},
        {vazio(txt_identidade), "Informe o número da identidade.", txt_identidade},
        {vazio(txt_orgao_emissor), "Informe o órgão emissor.", txt_orgao_emissor},
        {vazio(txt_cidade), "Informe o nome da cidade.", txt_cidade},
        {!DataDoCampo(msk_data).isValid(), "Informe a data de emissão.", msk_data},
        {vazio(txt_nome), "Informe o nome.", txt_nome},
    });
}

bool emissao_rpa::GeraRelatorio(bool)
{
    kvt::print::Printer& p = Printer();
    // DadosRpa is filled by position, so the order must match its declaration. The amount is
    // dereferenced without a test and relies on ValidaCampos having refused a box without a
    // readable value.
    ImprimeRpa(p, {txt_razao_social->text(), msk_cgc->text(), txt_proveniente->text(), *ValorDaCaixa(txt_valor), txt_cpf->text(),
                   txt_identidade->text(), txt_orgao_emissor->text(), txt_cidade->text(), msk_data->text(), txt_nome->text()});
    // A job the user cancelled also ends unsuccessfully but is no error, so it gets no message.
    if (!p.EndDoc() && !p.cancelled())
        kvt::ui::MsgBox(QStringLiteral("Não foi possível imprimir o recibo.\n") + p.lastError(), kvt::ui::vbExclamation,
                        QStringLiteral("Erro de Impressão"));
    return true;
}

}  // namespace kvt::staff
