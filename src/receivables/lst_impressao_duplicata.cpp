#include "receivables/lst_impressao_duplicata.h"

#include "platform/clock.h"
#include "platform/format.h"
#include "platform/printer.h"
#include "platform/ui.h"
#include "receivables/formatos_receber.h"
#include "records/cEmpresa.h"
#include "records/cParametro.h"
#include "shell/event_wiring.h"
#include "shell/frm_preview.h"
#include "shell/kvt_caixa_valor.h"
#include "shell/kvt_datas.h"
#include "shell/kvt_dialogos.h"
#include "shell/kvt_impressao.h"
#include "shell/kvt_programas.h"
#include "shell/kvt_relatorio_texto.h"
#include "shell/kvt_rotinas_sql.h"
#include "shell/kvt_rotinas_texto.h"
#include "shell/kvt_variaveis_globais.h"
#include "shell/varneto_calendario.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>
#include <memory>
#include <stdexcept>

namespace kvt::receivables {

using kvt::shell::LinhaModelo;
namespace ui = kvt::ui;

namespace {

const QString kBrancos80 = QString(80, u' ');

kvt::Currency valorImpressao(const QLineEdit* c) { return kvt::shell::ValorDaCaixa(c).value_or(kvt::Currency()); }

QString parametroTexto(const char* nome)
{
    cParametro p;
    return p.LocalizarNome(gEmpresa, QString::fromLatin1(nome)) ? p.ValorTexto.trimmed() : QString();
}

void linhaTexto(const QString& linha) { GravaTextoImpressao(linha); }

void diretivas(std::initializer_list<const char*> linhas)
{
    for (const char* l : linhas) GravaLinhaImpressao(QString::fromLatin1(l));
}

// The form's proportional face is wider than the one it was laid out for: a text that would run
// over its neighbours or the frame is printed smaller, never cut.
void fonteQueCabe(kvt::print::Printer& p, std::initializer_list<QString> textos, double largura)
{
    while (p.FontSize() > 6) {
        double maior = 0;
        for (const QString& t : textos) maior = std::max(maior, p.TextWidth(t));
        if (maior <= largura) return;
        p.setFontSize(p.FontSize() - 0.5);
    }
}

// The user gave the PDF printer no file: the bill is dropped without a word.
struct ImpressaoCancelada {};

// A failure of the page printer itself (a file it cannot write, a queue gone) ends its document
// there, so the next print starts afresh, and is told as an error of the step reached.
void confereImpressora(kvt::print::Printer& p)
{
    if (!p.failed()) return;
    const bool cancelada = p.cancelled();
    const QString erro = p.lastError();
    p.EndDoc();
    if (cancelada) throw ImpressaoCancelada{};
    throw std::runtime_error(erro.toStdString());
}

}  // namespace

QImage LogotipoDuplicata()
{
    QImage img(96, 88, QImage::Format_RGB32);
    // A screen bitmap's resolution: one inch wide on the page.
    img.setDotsPerMeterX(3780);
    img.setDotsPerMeterY(3780);
    img.fill(Qt::white);
    QPainter g(&img);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(QPen(Qt::black, 3));
    g.drawRoundedRect(QRectF(2, 2, 92, 84), 8, 8);
    // The pump: body, window, base and the hose to its nozzle.
    g.fillRect(QRectF(18, 18, 30, 52), Qt::black);
    g.fillRect(QRectF(23, 23, 20, 13), Qt::white);
    g.fillRect(QRectF(13, 70, 40, 6), Qt::black);
    g.setPen(QPen(Qt::black, 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    g.drawPolyline(QPolygonF({QPointF(48, 30), QPointF(58, 30), QPointF(58, 56), QPointF(64, 56)}));
    // The drop beside it.
    QPainterPath gota;
    gota.moveTo(76, 22);
    gota.cubicTo(70, 34, 66, 40, 66, 46);
    gota.arcTo(QRectF(66, 36, 20, 20), 180, 180);
    gota.cubicTo(86, 40, 82, 34, 76, 22);
    g.fillPath(gota, Qt::black);
    return img;
}

QString ExtensoDuplicata(kvt::Currency valor)
{
    return ValorExtenso(valor).leftJustified(132, u'*', true);
}

lst_impressao_duplicata::lst_impressao_duplicata(QWidget* parent)
    : TelaRelatorio(QStringLiteral("lst_impressao_duplicata"), parent)
{
    setWindowTitle(QStringLiteral("Impressão de Duplicatas"));
    frm_dados = new QGroupBox(this);
    frm_dados->setObjectName(QStringLiteral("frm_dados"));
    auto* g = new QGridLayout(frm_dados);
    cmdDataEmissao = kvt::shell::Botao(frm_dados, "cmdDataEmissao", QStringLiteral("..."), QStringLiteral("Calendário"));
    cmdDataVencimento = kvt::shell::Botao(frm_dados, "cmdDataVencimento", QStringLiteral("..."), QStringLiteral("Calendário"));
    // letras: the box's width in capitals (0: as it comes); calendario: the date's button.
    struct C { QLineEdit** campo; const char* nome; const char* rotulo; bool data; int letras; QPushButton* calendario; };
    const C campos[] = {
        {&txtRazaoSocial, "txtRazaoSocial", "Razão social", false, 30, nullptr},
        {&txtEndereco, "txtEndereco", "Endereço", false, 30, nullptr},
        {&txtCidade, "txtCidade", "Cidade", false, 0, nullptr},
        {&txtUF, "txtUF", "Estado", false, 0, nullptr},
        {&txtCep, "txtCep", "C.E.P.", false, 0, nullptr},
        {&txtTelefone, "txtTelefone", "Telefone ", false, 0, nullptr},
        {&txtPracaPagamento, "txtPracaPagamento", "Praça de pagamento", false, 30, nullptr},
        {&txtLocalCobranca, "txtLocalCobranca", "Endereço de Cobrança", false, 30, nullptr},
        {&mskCpf, "mskCpf", "C.P.F.", false, 0, nullptr},
        {&mskCnpj, "mskCnpj", "CNPJ", false, 0, nullptr},
        {&txtInscricaoEstadual, "txtInscricaoEstadual", "Inscrição Estadual", false, 0, nullptr},
        {&mskDataEmissao, "mskDataEmissao", "Data de Emissão", true, 0, cmdDataEmissao},
        {&mskDataVencimento, "mskDataVencimento", "Data do Vencimento", true, 0, cmdDataVencimento},
        {&txtValorFatura, "txtValorFatura", "&Valor da Fatura", false, 0, nullptr},
        {&txtNumeroFatura, "txtNumeroFatura", "&Número da Fatura", false, 0, nullptr},
        {&txtValorDuplicata, "txtValorDuplicata", "&Valor da Duplicata", false, 0, nullptr},
        {&txtNumeroDuplicata, "txtNumeroDuplicata", "&Número da Duplicata", false, 0, nullptr},
    };
    int i = 0;
    QLineEdit* anterior = nullptr;
    for (const C& c : campos) {
        *c.campo = c.data ? kvt::shell::CampoData(frm_dados, c.nome) : kvt::shell::Campo(frm_dados, c.nome);
        if (c.letras > 0) kvt::shell::LarguraDeLetras(*c.campo, c.letras);
        auto* r = new QLabel(QString::fromUtf8(c.rotulo), frm_dados);
        r->setBuddy(*c.campo);
        g->addWidget(r, i / 2, (i % 2) * 2);
        if (c.calendario) {
            auto* caixa = new QHBoxLayout;
            caixa->addWidget(*c.campo, 1);
            caixa->addWidget(c.calendario);
            g->addLayout(caixa, i / 2, (i % 2) * 2 + 1);
        } else {
            g->addWidget(*c.campo, i / 2, (i % 2) * 2 + 1);
        }
        ++i;
        // Enter walks the fields in their order; from the bill number to Imprimir.
        if (anterior) {
            QLineEdit* proximo = *c.campo;
            eventos().keyPress(anterior, [proximo](int& k) {
                if (k != 13) return;
                k = 0;
                proximo->setFocus();
            });
        }
        QLineEdit* campo = *c.campo;
        if (c.data) eventos().gotFocus(campo, [campo] { campo->setSelection(0, 5); });
        else if (campo != txtTelefone) eventos().gotFocus(campo, [campo] { campo->selectAll(); });
        anterior = *c.campo;
    }
    eventos().keyPress(txtNumeroDuplicata, [this](int& k) {
        if (k != 13) return;
        k = 0;
        cmd_imprimir->setFocus();
    });
    for (QLineEdit* v : {txtValorFatura, txtValorDuplicata}) {
        v->setAlignment(Qt::AlignRight);
        // Only in the amounts: the Enter of the walk is wired before.
        eventos().keyPress(v, [v, this](int& k) {
            if (k == 13) {
                k = 0;
                (v == txtValorFatura ? txtNumeroFatura : txtNumeroDuplicata)->setFocus();
                return;
            }
            if (k == '.') k = ',';
            FiltraTeclaDecimal(k);
        });
    }
    eventos()
        .activate([this] { Form_Activate(); })
        .click(cmdDataEmissao, [this] { cmdDataEmissao_Click(); })
        .click(cmdDataVencimento, [this] { cmdDataVencimento_Click(); })
        .lostFocus(txtNumeroFatura, [this] { txtNumeroDuplicata->setText(txtNumeroFatura->text()); })
        .lostFocus(txtValorFatura,
                   [this] {
                       const kvt::Currency v = valorImpressao(txtValorFatura);
                       if (v < kvt::Currency(1)) return;
                       txtValorFatura->setText(Format(v, QStringLiteral("###,##0.00")));
                       txtValorDuplicata->setText(txtValorFatura->text());
                   })
        .lostFocus(txtValorDuplicata,
                   [this] {
                       const kvt::Currency v = valorImpressao(txtValorDuplicata);
                       if (v >= kvt::Currency(1)) txtValorDuplicata->setText(Format(v, QStringLiteral("###,##0.00")));
                   })
        .gotFocus(txtTelefone, [this] { txtTelefone->setText(RetiraFormatoTelefone(txtTelefone->text())); })
        .lostFocus(txtTelefone, [this] { txtTelefone->setText(FormataTelefone(txtTelefone->text())); });
    areaCampos()->addWidget(frm_dados);
    CentralizaForm(this);
}

void lst_impressao_duplicata::Form_Activate()
{
    QApplication::restoreOverrideCursor();
    if (!LeData(mskDataEmissao->text()).isValid()) mskDataEmissao->setText(DataTexto(kvt::clock::today()));
    txtPracaPagamento->setText(QStringLiteral("A MESMA"));
    txtLocalCobranca->setText(QStringLiteral("O MESMO"));
    txtRazaoSocial->setFocus();
}

// A period marked on either calendar is the issue and due dates; a single day is the button's date.
void lst_impressao_duplicata::cmdDataEmissao_Click()
{
    switch (kvt::shell::CalendarioDaCaixa(mskDataEmissao, mskDataEmissao, mskDataVencimento)) {
    case kvt::shell::EscolhaCalendario::Periodo: txtValorFatura->setFocus(); break;
    case kvt::shell::EscolhaCalendario::Data: mskDataVencimento->setFocus(); break;
    case kvt::shell::EscolhaCalendario::Nenhuma: break;
    }
}

void lst_impressao_duplicata::cmdDataVencimento_Click()
{
    if (kvt::shell::CalendarioDaCaixa(mskDataVencimento, mskDataEmissao, mskDataVencimento) !=
        kvt::shell::EscolhaCalendario::Nenhuma)
        txtValorFatura->setFocus();
}

bool lst_impressao_duplicata::ValidaCampos()
{
    const auto falha = [](QWidget* campo, const char* texto) {
        return kvt::shell::RecusaCampo(QString::fromUtf8(texto), campo, QStringLiteral("Dados incompleto!"));
    };
    const std::pair<QLineEdit*, const char*> textos[] = {
        {txtRazaoSocial, "Informe a razão social."}, {txtEndereco, "Informe o endereço."},
        {txtCidade, "Informe a cidade."},           {txtUF, "Informe a sígla do estado."}};
    for (const auto& [c, m] : textos)
        if (c->text().trimmed().isEmpty()) return falha(c, m);
    if (SomenteNumeros(txtCep->text()).toLongLong() < 1) return falha(txtCep, "Informe o cep.");
    const std::pair<QLineEdit*, const char*> outros[] = {{txtTelefone, "Informe o telefone."},
                                                         {txtPracaPagamento, "Informe a praça de pagamento."},
                                                         {txtLocalCobranca, "Informe o local de cobrança."}};
    for (const auto& [c, m] : outros)
        if (c->text().trimmed().isEmpty()) return falha(c, m);
    if (!LeData(mskDataEmissao->text()).isValid()) return falha(mskDataEmissao, "Informe a data de emissão.");
    if (!LeData(mskDataVencimento->text()).isValid()) return falha(mskDataVencimento, "Informe a data do vencimento.");
    if (valorImpressao(txtValorFatura) <= kvt::Currency()) return falha(txtValorFatura, "Informe o valor da fatura.");
    if (txtNumeroFatura->text().trimmed().isEmpty()) return falha(txtNumeroFatura, "Informe o número da fatura.");
    if (valorImpressao(txtValorDuplicata) <= kvt::Currency()) return falha(txtValorDuplicata, "Informe o valor da duplicata.");
    if (txtNumeroDuplicata->text().trimmed().isEmpty()) return falha(txtNumeroDuplicata, "Informe o número da duplicata.");
    return true;
}

// Sair takes the focus after a preview as after a print.
QWidget* lst_impressao_duplicata::FocoDepois(bool, bool) { return cmd_sair; }

bool lst_impressao_duplicata::GeraRelatorio(bool grafico)
{
    formularios_ = 0;
    ImpDuplicata(grafico);
    if (!grafico && formularios_ > 0) {
        GravaLinhaImpressao(QStringLiteral("@@Printer.EndDoc"));
        FechaArquivoImpressao();
        gString = QStringLiteral("0") + roteiro_ + QStringLiteral("|@|Impressão de Duplicatas|@|");
        auto preview = std::make_unique<::frm_preview>();
        if (preview->arquivoLido()) ui::ShowModal(preview.get());
    }
    return true;
}

void lst_impressao_duplicata::ImpDuplicata(bool grafico)
{
    int passo = 0;
    try {
        const kvt::Currency valor = valorImpressao(txtValorDuplicata);
        if (grafico) {
            kvt::print::Printer& p = Printer();
            ImprimeFormularioDuplicata();
            confereImpressora(p);
            passo = 4;
            p.setFontBold(true);
            p.setFontSize(10);
            ImprimeCentro(p, txtValorFatura->text(), 0.5, 4.1, 5.05, true);
            ImprimeCentro(p, txtNumeroFatura->text(), 4.1, 7.0, 5.05, true);
            ImprimeCentro(p, txtValorDuplicata->text(), 7.0, 11.0, 5.05, true);
            ImprimeCentro(p, txtNumeroDuplicata->text(), 11.0, 13.5, 5.05, true);
            passo = 11;
            p.setFontSize(12);
            ImprimeCentro(p, mskDataVencimento->text(), 13.5, 17.0, 4.9, true);
            passo = 12;
            ImprimeSacado(valor);
            passo = 13;
            return;
        }
        ImprimeCabecalhoTexto();
        passo = 2;
        for (int i = 0; i < 6; ++i) linhaTexto(kBrancos80);
        passo = 5;
        // A value text too long for its column stops the form, as the layout cannot hold it.
        if (txtValorFatura->text().size() > 31) throw std::runtime_error("valor da fatura");
        LinhaModelo l(kBrancos80);
        l.escreve(1, QStringLiteral("VEND: ") + Format(0, QStringLiteral("000")), 9)
            .escreve(12, txtNumeroFatura->text(), 6)
            .direita(31, txtValorFatura->text())
            .escreve(33, txtNumeroDuplicata->text(), 9)
            .direita(54, txtValorDuplicata->text())
            .escreve(56, mskDataVencimento->text(), 10);
        linhaTexto(l);
        passo = 6;
        ImprimeSacadoTexto(valor);
        passo = 7;
    } catch (const ImpressaoCancelada&) {
    } catch (const std::exception& e) {
        ui::MsgBox(QStringLiteral("Erro na rotina ImpDuplicata:\nErro no local:") + QString::number(passo) +
                       QStringLiteral("\nErro:") + QString::fromUtf8(e.what()),
                   ui::vbInformation, QStringLiteral("Erro desconhecido!"));
    }
}

void lst_impressao_duplicata::ImprimeCabecalhoTexto()
{
    if (formularios_ == 0) {
        roteiro_ = CriaArquivoImpressao();
        diretivas({"@@Printer.ScaleMode = 7", "@@Printer.PaperSize = 256", "@@Printer.FontName = Draft 10cpi",
                   "@@Printer.FontName = Draft 10cpi", "@@Printer.FontBold = False", "@@ImprimeTexto \"  \", 1, 2, 2, 1"});
    } else {
        GravaLinhaImpressao(QStringLiteral("@@Printer.NewPage"));
    }
    ++formularios_;
    diretivas({"@@Printer.FontName = Draft 5cpi", "@@Printer.FontName = Draft 10cpi", "@@Printer.CurrentY = 0",
               "@@Printer.Print \" \"", "@@Printer.FontName = Draft 10cpi", "@@Printer.CurrentY = 0",
               "@@Printer.FontBold = True"});
    cEmpresa e;
    if (!e.LocalizarCodigo(gEmpresa)) return;
    linhaTexto(kBrancos80);
    linhaTexto(LinhaModelo(kBrancos80).escreve(39, e.Nome, 40));
    linhaTexto(LinhaModelo(kBrancos80).escreve(39, e.Endereco, 40));
    linhaTexto(LinhaModelo(kBrancos80).escreve(39, e.Cidade, 30).escreve(70, QStringLiteral("UF: ") + e.UF, 6));
    linhaTexto(kBrancos80);
    linhaTexto(LinhaModelo(kBrancos80).escreve(39, QStringLiteral("CGC: ") + FormataCnpj(e.CGC.trimmed()) + QStringLiteral("  IE: ") +
                                                       e.InscricaoEstadual.trimmed(),
                                               50));
    linhaTexto(LinhaModelo(kBrancos80).escreve(39, QStringLiteral("EMITIDA EM: ") + mskDataEmissao->text(), 40));
}

void lst_impressao_duplicata::ImprimeSacadoTexto(kvt::Currency valor)
{
    for (int i = 0; i < 6; ++i) linhaTexto(kBrancos80);
    linhaTexto(LinhaModelo(kBrancos80).escreve(35, txtRazaoSocial->text(), 40));
    LinhaModelo fone(kBrancos80);
    if (SomenteNumeros(txtTelefone->text()).toLongLong() > 0)
        fone.escreve(58, QStringLiteral("FONE: ") + FormataTelefone(txtTelefone->text()), 20);
    linhaTexto(fone);
    linhaTexto(LinhaModelo(kBrancos80).escreve(35, txtEndereco->text(), 40));
    linhaTexto(LinhaModelo(kBrancos80).escreve(35, txtCidade->text(), 28).escreve(64, txtUF->text(), 2));
    linhaTexto(LinhaModelo(kBrancos80).escreve(35, txtLocalCobranca->text(), 40));
    const bool cnpj = !SomenteNumeros(mskCnpj->text()).isEmpty();
    linhaTexto(cnpj ? LinhaModelo(kBrancos80).escreve(35, mskCnpj->text(), 20).escreve(64, txtInscricaoEstadual->text(), 20)
                    : LinhaModelo(kBrancos80).escreve(35, mskCpf->text(), 20).escreve(60, QStringLiteral("RG: "), 4));
    linhaTexto(LinhaModelo(kBrancos80).escreve(59, QStringLiteral("CEP: ") + txtCep->text(), 15));
    linhaTexto(kBrancos80);
    const QString extenso = ExtensoDuplicata(valor);
    for (int parte = 0; parte < 3; ++parte) linhaTexto(LinhaModelo(kBrancos80).escreve(35, extenso.mid(parte * 44, 44), 44));
}

void lst_impressao_duplicata::ImprimeFormularioDuplicata()
{
    kvt::print::Printer& p = Printer();
    if (formularios_ == 0) {
        p.setScaleMode(7);
        p.setFontName(QStringLiteral("Arial"));
        p.setFontBold(false);
    }
    ++formularios_;
    p.setCurrentY(0);
    p.setFontSize(34);
    p.setDrawWidth(4);
    p.Box(0.5, 0.5, 20.5, 14.0);
    p.Line(0.5, 4.0, 20.5, 4.0);
    p.Line(12.0, 0.5, 12.0, 4.0);
    cEmpresa e;
    if (!e.LocalizarCodigo(gEmpresa)) return;
    const auto texto = [&](double tamanho, bool negrito) {
        p.setFontSize(tamanho);
        p.setFontBold(negrito);
    };
    texto(22, true);
    const QString fantasia = parametroTexto("NomeFantasiaDuplicata");
    // Centred between the picture and the header's rule.
    fonteQueCabe(p, {fantasia}, 8.0);
    if (!fantasia.isEmpty()) ImprimeCentro(p, fantasia, 3.7, 11.0, 0.5, true);
    p.setDrawWidth(6);
    texto(10, false);
    ImprimeCentro(p, e.Nome, 3.7, 11.0, 1.4, true);
    const QString telefones = parametroTexto("TelefonesDuplicata");
    texto(10, true);
    if (!telefones.isEmpty()) ImprimeCentro(p, telefones, 0.5, 12.0, 3.0, true);
    // The issuer's picture at its own size, placed in twips.
    p.setScaleMode(kvt::print::vbTwips);
    p.PaintPicture(LogotipoDuplicata(), 350, 320);
    p.setScaleMode(kvt::print::vbCentimeters);
    texto(12, false);
    ImprimePosicao(p, QStringLiteral("CNPJ(MF): ") + FormataCnpj(e.CGC), 13.0, 2.0, true);
    ImprimePosicao(p, QStringLiteral("Inscrição Estadual: ") + e.InscricaoEstadual, 13.0, 2.5, true);
    texto(10, false);
    fonteQueCabe(p, {QStringLiteral("Data de Emissão ")}, 2.9);
    ImprimePosicao(p, QStringLiteral("Data de Emissão "), 13.0, 3.5, true);
    texto(12, false);
    ImprimePosicao(p, mskDataEmissao->text(), 16.0, 3.5, true);
    for (const auto& [x1, y1, x2, y2] : {std::tuple{0.5, 4.4, 13.5, 4.4}, {0.5, 4.8, 17.0, 4.8}, {0.5, 5.6, 17.0, 5.6},
                                         {4.1, 4.4, 4.1, 5.6}, {7.0, 4.0, 7.0, 5.6}, {11.0, 4.4, 11.0, 5.6},
                                         {13.5, 4.0, 13.5, 5.6}, {17.0, 4.0, 17.0, 7.1}, {17.0, 7.1, 20.5, 7.1}})
        p.Line(x1, y1, x2, y2);
    struct Centrado { const char* texto; double x1, x2, y, tamanho; };
    for (const Centrado& c : {Centrado{"FATURA", 0.5, 7.0, 4.05, 8}, {"DUPLICATA", 7.0, 13.5, 4.05, 8},
                              {"VENCIMENTO", 13.5, 17.0, 4.2, 11}, {"VALOR R$", 0.5, 4.1, 4.45, 8}, {"NÚMERO", 4.1, 7.0, 4.45, 8},
                              {"VALOR R$", 7.0, 11.0, 4.45, 8}, {"N. DE ORDEM", 11.0, 13.5, 4.45, 8},
                              {"Para uso da", 17.0, 21.0, 4.05, 8}, {"Instituição Financeira", 17.0, 21.0, 4.55, 8}}) {
        texto(c.tamanho, false);
        // Inside its cell and the frame's right edge.
        const double centro = (c.x1 + c.x2) / 2;
        fonteQueCabe(p, {QString::fromUtf8(c.texto)}, std::min(c.x2 - c.x1, 2 * (20.4 - centro)) - 0.1);
        ImprimeCentro(p, QString::fromUtf8(c.texto), c.x1, c.x2, c.y, true);
    }
    texto(8, false);
    struct Posto { const char* texto; double x, y; };
    for (const Posto& t : {Posto{"DESCONTO DE:", 5.8, 5.8}, {"% SOBRE:", 9.5, 5.8}, {"ATÉ:", 14.0, 5.8},
                           {"CONDIÇÕES ESPECIAIS:", 5.8, 6.5}})
        ImprimePosicao(p, QString::fromUtf8(t.texto), t.x, t.y, true);
    for (const auto& [x1, y1, x2, y2] : {std::tuple{4.0, 6.0, 4.0, 13.5}, {5.5, 5.6, 5.5, 14.0}, {5.5, 7.1, 20.5, 7.1},
                                         {5.5, 10.5, 20.5, 10.5}, {7.5, 11.25, 20.5, 11.25}, {5.5, 12.0, 20.5, 12.0},
                                         {7.5, 10.5, 7.5, 12.0}})
        p.Line(x1, y1, x2, y2);
    for (const Posto& t : {Posto{"NOME DO SACADO:", 5.8, 7.4}, {"ENDEREÇO:", 5.8, 7.9}, {"MUNICÍPIO:", 5.8, 8.4}, {"CEP:", 13.5, 8.4},
                           {"UF:", 17.5, 8.4}, {"PRAÇA PAGAMENTO:", 5.8, 8.9}, {"FONE:", 13.5, 8.9},
                           {"END. COBRANÇA:", 5.8, 9.4}, {"CNPJ(MF)/CPF:", 5.8, 9.9}, {"INSC. EST.:", 13.5, 9.9}})
        ImprimePosicao(p, QString::fromUtf8(t.texto), t.x, t.y, true);
    for (const Centrado& c : {Centrado{"VALOR", 5.5, 7.5, 10.55, 8}, {"POR", 5.5, 7.5, 11.05, 8}, {"EXTENSO", 5.5, 7.5, 11.55, 8}})
        ImprimeCentro(p, QString::fromUtf8(c.texto), c.x1, c.x2, c.y, true);
    ImprimePosicao(p, QStringLiteral("Reconheço(emos) a exatidão desta DUPLICATA DE VENDA MERCANTIL, na importância acima que"),
                   5.8, 12.05, true);
    ImprimePosicao(p, QStringLiteral(" pagarei(emos) à ") + e.Nome +
                          QStringLiteral(", ou à sua ordem na praça e vencimento acima indicados."),
                   5.8, 12.45, true);
    ImprimePosicao(p, QStringLiteral("Em: "), 5.8, 13.3, true);
    texto(12, false);
    ImprimeCentro(p, mskDataEmissao->text(), 5.5, 11.5, 13.1, true);
    texto(8, false);
    ImprimeCentro(p, QStringLiteral("Data do Aceite"), 5.5, 11.5, 13.6, true);
    ImprimeCentro(p, QStringLiteral("Assinatura do Sacado"), 13.5, 20.5, 13.6, true);
    p.Line(14.0, 13.5, 20.0, 13.5);
}

void lst_impressao_duplicata::ImprimeSacado(kvt::Currency valor)
{
    kvt::print::Printer& p = Printer();
    p.setFontSize(10);
    p.setFontBold(true);
    const double x0 = 0.5;
    const double y0 = 0.5;
    const bool cnpj = !SomenteNumeros(mskCnpj->text()).isEmpty();
    struct Campo { QString texto; double x, y; };
    const QString extenso = ExtensoDuplicata(valor);
    const Campo campos[] = {
        {txtRazaoSocial->text(), 8.5, 6.9},       {txtEndereco->text(), 8.5, 7.4},   {txtCidade->text(), 8.5, 7.9},
        {txtCep->text(), 14, 7.9},                {txtUF->text(), 18.5, 7.9},        {txtPracaPagamento->text(), 8.5, 8.4},
        {txtTelefone->text(), 15.5, 8.4},         {txtLocalCobranca->text(), 8.5, 8.9},
        {cnpj ? mskCnpj->text() : mskCpf->text(), 8.5, 9.4},
        {cnpj ? txtInscricaoEstadual->text() : QString(), 15, 9.4},
    };
    for (const Campo& c : campos)
        if (!c.texto.isEmpty()) ImprimePosicao(p, c.texto, x0 + c.x, y0 + c.y, true);
    // The amount in words up to the frame's right edge.
    const QString linhas[] = {extenso.left(66), extenso.mid(66, 66)};
    fonteQueCabe(p, {linhas[0], linhas[1]}, 20.4 - (x0 + 7.3));
    ImprimePosicao(p, linhas[0], x0 + 7.3, y0 + 10.15, true);
    ImprimePosicao(p, linhas[1], x0 + 7.3, y0 + 11, true);
    if (!p.EndDoc() && !p.cancelled()) throw std::runtime_error(p.lastError().toStdString());
}

}  // namespace kvt::receivables
