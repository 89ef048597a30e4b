/*
 * Takes the data of one trade bill typed on a screen and issues it in one of two shapes: a whole
 * form drawn on the page printer, or the text for a pre-printed form, written to a script and
 * shown in frm_preview. GeraRelatorio passes the choice to ImpDuplicata, which calls a heading or
 * form step first and the buyer's step after it. The two shapes share the input boxes and
 * ExtensoDuplicata but keep their own positions, so a change of layout in one does not reach the
 * other. The count formularios_ tells the first form from later ones and tells GeraRelatorio
 * whether a script was begun.
 */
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

#include <algorithm>
#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <memory>
#include <stdexcept>

namespace kvt::receivables {

using kvt::shell::LinhaModelo;
namespace ui = kvt::ui;

namespace {

// Serves both as an empty line of the script and as the blank 80-column base on which LinhaModelo
// writes at given columns.
const QString kBrancos80 = QString(80, u' ');

// A box without a value counts as zero, so the tests for zero or less in ValidaCampos catch the
// empty box as well.
kvt::Currency valorImpressao(const QLineEdit* c) { return kvt::shell::ValorDaCaixa(c).value_or(kvt::Currency()); }

// A missing parameter and one holding just blanks both give an empty string, so the callers need a
// single isEmpty test before printing.
QString parametroTexto(const char* nome)
{
    cParametro p;
    return p.LocalizarNome(gEmpresa, QString::fromLatin1(nome)) ? p.ValorTexto.trimmed() : QString();
}

void linhaTexto(const QString& linha) { GravaTextoImpressao(linha); }

// Directives begin with "@@" and go out by GravaLinhaImpressao, while the bill's own lines go
// through linhaTexto. They are written in the order given, which matters where a later font or
// position replaces an earlier one.
void diretivas(std::initializer_list<const char*> linhas)
{
    for (const char* l : linhas) GravaLinhaImpressao(QString::fromLatin1(l));
}

}  // namespace

// The length 132 is what both layouts divide: three lines of 44 in the text version, two lines of
// up to 66 on the drawn form. Another length here means changing the slices in ImprimeSacadoTexto
// and the limit in ImprimeSacado.
QString ExtensoDuplicata(kvt::Currency valor)
{
    return ValorExtenso(valor).leftJustified(132, u'*', true);
}

// The boxes are made from one table and their events wired in the same loop. What differs for
// single boxes, such as the amounts and the phone, is added after it.
lst_impressao_duplicata::lst_impressao_duplicata(QWidget* parent)
    : TelaRelatorio(QStringLiteral("lst_impressao_duplicata"), parent)
{
    setWindowTitle(QStringLiteral("Impressão de Duplicatas"));
    frm_dados = new QGroupBox(this);
    frm_dados->setObjectName(QStringLiteral("frm_dados"));
    auto* g = new QGridLayout(frm_dados);
    // The entry holds the address of the member pointer, so that the loop can store the new box in
    // the class. The flag data chooses a date box and its way of selecting text.
    struct C { QLineEdit** campo; const char* nome; const char* rotulo; bool data; };
    // The order of the rows is at once the place in the grid and the path of the Enter key, so
    // moving a row changes both.
    const C campos[] = {
        {&txtRazaoSocial, "txtRazaoSocial", "Razão social", false},
        {&txtEndereco, "txtEndereco", "Endereço", false},
        {&txtCidade, "txtCidade", "Cidade", false},
        {&txtUF, "txtUF", "Estado", false},
        {&txtCep, "txtCep", "C.E.P.", false},
        {&txtTelefone, "txtTelefone", "Telefone ", false},
        {&txtPracaPagamento, "txtPracaPagamento", "Praça de pagamento", false},
        {&txtLocalCobranca, "txtLocalCobranca", "Endereço de Cobrança", false},
        {&mskCpf, "mskCpf", "C.P.F.", false},
        {&mskCnpj, "mskCnpj", "CNPJ", false},
        {&txtInscricaoEstadual, "txtInscricaoEstadual", "Inscrição Estadual", false},
        {&mskDataEmissao, "mskDataEmissao", "Data de Emissão", true},
        {&mskDataVencimento, "mskDataVencimento", "Data do Vencimento", true},
        {&txtValorFatura, "txtValorFatura", "&Valor da Fatura", false},
        {&txtNumeroFatura, "txtNumeroFatura", "&Número da Fatura", false},
        {&txtValorDuplicata, "txtValorDuplicata", "&Valor da Duplicata", false},
        {&txtNumeroDuplicata, "txtNumeroDuplicata", "&Número da Duplicata", false},
    };
    int i = 0;
    QLineEdit* anterior = nullptr;
    for (const C& c : campos) {
        *c.campo = c.data ? kvt::shell::CampoData(frm_dados, c.nome) : kvt::shell::Campo(frm_dados, c.nome);
        auto* r = new QLabel(QString::fromUtf8(c.rotulo), frm_dados);
        r->setBuddy(*c.campo);
        // Two boxes share a grid row, each taking a label column and a field column. Entry 5, for
        // example, goes to row 5 / 2 = 2, with its label in column 2 and its box in column 3.
        g->addWidget(r, i / 2, (i % 2) * 2);
        g->addWidget(*c.campo, i / 2, (i % 2) * 2 + 1);
        ++i;
        // Enter walks the fields in their order; from the bill number to Imprimir.
        if (anterior) {
            QLineEdit* proximo = *c.campo;
            // The key is wired on the previous box because its successor exists only now. Setting
            // k to 0 consumes the Enter, and the pointer is captured by value since the loop's
            // variable is gone when the key arrives.
            eventos().keyPress(anterior, [proximo](int& k) {
                if (k != 13) return;
                k = 0;
                proximo->setFocus();
            });
        }
        QLineEdit* campo = *c.campo;
        // A date has just its first five characters selected on entry, the other boxes their whole
        // text. The phone is left out because its own handler below rewrites the text when it gets
        // the focus.
        if (c.data) eventos().gotFocus(campo, [campo] { campo->setSelection(0, 5); });
        else if (campo != txtTelefone) eventos().gotFocus(campo, [campo] { campo->selectAll(); });
        anterior = *c.campo;
    }
    // The last box has no successor in the loop, so its Enter is wired here and leads to the print
    // button.
    eventos().keyPress(txtNumeroDuplicata, [this](int& k) {
        if (k != 13) return;
        k = 0;
        cmd_imprimir->setFocus();
    });
    for (QLineEdit* v : {txtValorFatura, txtValorDuplicata}) {
        v->setAlignment(Qt::AlignRight);
        // Only in the amounts: the Enter of the walk is wired before.
        eventos().keyPress(v, [v, this](int& k) {
            // Enter leads to the same box as in the walk above, and returning here keeps it away
            // from the decimal filter.
            if (k == 13) {
                k = 0;
                (v == txtValorFatura ? txtNumeroFatura : txtNumeroDuplicata)->setFocus();
                return;
            }
            // The point is turned into a comma before the filter runs, so either key can be used
            // for the decimals.
            if (k == '.') k = ',';
            FiltraTeclaDecimal(k);
        });
    }
    // Leaving an invoice box fills the matching bill box, replacing what was there, since a bill
    // often equals its invoice; the bill boxes can still be changed afterwards. The phone loses
    // its format while it is edited and gets it back on leaving.
    eventos()
        .activate([this] { Form_Activate(); })
        .lostFocus(txtNumeroFatura, [this] { txtNumeroDuplicata->setText(txtNumeroFatura->text()); })
        .lostFocus(txtValorFatura,
                   [this] {
                       const kvt::Currency v = valorImpressao(txtValorFatura);
                       // An amount under 1, the empty box included, stays as typed and is not
                       // copied to the bill's amount.
                       if (v < kvt::Currency(1)) return;
                       txtValorFatura->setText(Format(v, QStringLiteral("###,##0.00")));
                       txtValorDuplicata->setText(txtValorFatura->text());
                   })
        .lostFocus(txtValorDuplicata,
                   [this] {
                       // Here just the bill's own box is rewritten, so its amount may differ from
                       // the invoice's.
                       const kvt::Currency v = valorImpressao(txtValorDuplicata);
                       if (v >= kvt::Currency(1)) txtValorDuplicata->setText(Format(v, QStringLiteral("###,##0.00")));
                   })
        .gotFocus(txtTelefone, [this] { txtTelefone->setText(RetiraFormatoTelefone(txtTelefone->text())); })
        .lostFocus(txtTelefone, [this] { txtTelefone->setText(FormataTelefone(txtTelefone->text())); });
    areaCampos()->addWidget(frm_dados);
    CentralizaForm(this);
}

// A valid issue date is kept and today's date is put in otherwise, whereas the place of payment
// and the collection address are set to their usual texts at each activation.
void lst_impressao_duplicata::Form_Activate()
{
    QApplication::restoreOverrideCursor();
    if (!LeData(mskDataEmissao->text()).isValid()) mskDataEmissao->setText(DataTexto(kvt::clock::today()));
    txtPracaPagamento->setText(QStringLiteral("A MESMA"));
    txtLocalCobranca->setText(QStringLiteral("O MESMO"));
    txtRazaoSocial->setFocus();
}

// Tests the boxes in screen order and stops at the first one that fails, so the user gets one
// message and lands in the box to fill. CPF, CNPJ and state registration are not asked for.
bool lst_impressao_duplicata::ValidaCampos()
{
    // Returns false after the message and the focus, which lets each test below refuse and leave
    // in a single return.
    const auto falha = [](QWidget* campo, const char* texto) {
        ui::MsgBox(QString::fromUtf8(texto), ui::vbInformation, QStringLiteral("Dados incompleto!"));
        campo->setFocus();
        return false;
    };
    const std::pair<QLineEdit*, const char*> textos[] = {
        {txtRazaoSocial, "Informe a razão social."}, {txtEndereco, "Informe o endereço."},
        {txtCidade, "Informe a cidade."},           {txtUF, "Informe a sígla do estado."}};
    for (const auto& [c, m] : textos)
        if (c->text().trimmed().isEmpty()) return falha(c, m);
    // The number is tested rather than the text, so a box with no digits and one such as 00000-000
    // both give 0 and are refused.
    if (SomenteNumeros(txtCep->text()).toLongLong() < 1) return falha(txtCep, "Informe o cep.");
    // A second list instead of one, because the postal code lies between the two groups and the
    // messages follow the order of the boxes.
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

// Returns true for both shapes; an error inside ImpDuplicata has already been told to the user
// there.
bool lst_impressao_duplicata::GeraRelatorio(bool grafico)
{
    // Must be zero before ImpDuplicata runs, as a zero makes the text heading create a new script
    // and the drawn form set up the printer.
    formularios_ = 0;
    ImpDuplicata(grafico);
    // The drawn form has been sent by ImprimeSacado by now. For the text version a count above
    // zero proves that the script file was created, so there is something to close and show.
    if (!grafico && formularios_ > 0) {
        // The closing directive has to be the last line written before the file is closed.
        GravaLinhaImpressao(QStringLiteral("@@Printer.EndDoc"));
        FechaArquivoImpressao();
        // The script's path and the title go to the preview through this global, joined by "|@|".
        // It is set before frm_preview is built, because right after that the form is asked
        // whether it read the file.
        gString = QStringLiteral("0") + roteiro_ + QStringLiteral("|@|Impressão de Duplicatas|@|");
        auto preview = std::make_unique<::frm_preview>();
        if (preview->arquivoLido()) ui::ShowModal(preview.get());
    }
    return true;
}

// Runs the steps of either shape and turns an exception into a message. The variable passo holds
// the last step completed, so an error inside ImprimeSacadoTexto is told as place 6 and one inside
// ImprimeSacado as place 12.
void lst_impressao_duplicata::ImpDuplicata(bool grafico)
{
    int passo = 0;
    try {
        const kvt::Currency valor = valorImpressao(txtValorDuplicata);
        if (grafico) {
            // Comes before the data because it sets the printer's scale and face and draws the
            // cells into which the data are placed.
            ImprimeFormularioDuplicata();
            passo = 4;
            kvt::print::Printer& p = Printer();
            // The form ends in whatever size and weight its last text used, so both are set again
            // before the data.
            p.setFontBold(true);
            p.setFontSize(10);
            // The limits of the four cells repeat the vertical rules of the form at 4.1, 7.0, 11.0
            // and 13.5, and the height 5.05 lies between its horizontal rules at 4.8 and 5.6. If a
            // rule is moved there, these numbers must follow.
            ImprimeCentro(p, txtValorFatura->text(), 0.5, 4.1, 5.05, true);
            ImprimeCentro(p, txtNumeroFatura->text(), 4.1, 7.0, 5.05, true);
            ImprimeCentro(p, txtValorDuplicata->text(), 7.0, 11.0, 5.05, true);
            ImprimeCentro(p, txtNumeroDuplicata->text(), 11.0, 13.5, 5.05, true);
            passo = 11;
            p.setFontSize(12);
            ImprimeCentro(p, mskDataVencimento->text(), 13.5, 17.0, 4.9, true);
            passo = 12;
            // This step ends the print job, so whatever belongs on the page has to be drawn before
            // it.
            ImprimeSacado(valor);
            passo = 13;
            return;
        }
        ImprimeCabecalhoTexto();
        passo = 2;
        // Position on the pre-printed paper is kept by counting lines. With the seven lines of the
        // company heading, these six blank ones put the amounts on the fourteenth line.
        for (int i = 0; i < 6; ++i) linhaTexto(kBrancos80);
        passo = 5;
        // A value text too long for its column stops the form, as the layout cannot hold it.
        if (txtValorFatura->text().size() > 31) throw std::runtime_error("valor da fatura");
        // Columns count from 1 and the amounts are aligned by their right end: one of 8 characters
        // set at column 31 fills columns 24 to 31, and one of 31 characters would start at column
        // 1.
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
    } catch (const std::exception& e) {
        ui::MsgBox(QStringLiteral("Erro na rotina ImpDuplicata:\nErro no local:") + QString::number(passo) +
                       QStringLiteral("\nErro:") + QString::fromUtf8(e.what()),
                   ui::vbInformation, QStringLiteral("Erro desconhecido!"));
    }
}

// The first form of a run creates the script and sets up the paper and font, while a later one
// asks for a new page in the same script. The company's lines follow at fixed columns.
void lst_impressao_duplicata::ImprimeCabecalhoTexto()
{
    if (formularios_ == 0) {
        // Has to come before any directive or text is written. The path is kept in roteiro_, which
        // GeraRelatorio hands to the preview.
        roteiro_ = CriaArquivoImpressao();
        diretivas({"@@Printer.ScaleMode = 7", "@@Printer.PaperSize = 256", "@@Printer.FontName = Draft 10cpi",
                   "@@Printer.FontName = Draft 10cpi", "@@Printer.FontBold = False", "@@ImprimeTexto \"  \", 1, 2, 2, 1"});
    } else {
        GravaLinhaImpressao(QStringLiteral("@@Printer.NewPage"));
    }
    // Counted after the script has been created, so a failure in creating it leaves zero and no
    // preview is opened.
    ++formularios_;
    diretivas({"@@Printer.FontName = Draft 5cpi", "@@Printer.FontName = Draft 10cpi", "@@Printer.CurrentY = 0",
               "@@Printer.Print \" \"", "@@Printer.FontName = Draft 10cpi", "@@Printer.CurrentY = 0",
               "@@Printer.FontBold = True"});
    cEmpresa e;
    if (!e.LocalizarCodigo(gEmpresa)) return;
    linhaTexto(kBrancos80);
    linhaTexto(LinhaModelo(kBrancos80).escreve(39, e.Nome, 40));
    linhaTexto(LinhaModelo(kBrancos80).escreve(39, e.Endereco, 40));
    // The city may take columns 39 to 68, which leaves column 69 free before the state at 70 to
    // 75.
    linhaTexto(LinhaModelo(kBrancos80).escreve(39, e.Cidade, 30).escreve(70, QStringLiteral("UF: ") + e.UF, 6));
    linhaTexto(kBrancos80);
    linhaTexto(LinhaModelo(kBrancos80).escreve(39, QStringLiteral("CGC: ") + FormataCnpj(e.CGC.trimmed()) + QStringLiteral("  IE: ") +
                                                       e.InscricaoEstadual.trimmed(),
                                               50));
    linhaTexto(LinhaModelo(kBrancos80).escreve(39, QStringLiteral("EMITIDA EM: ") + mskDataEmissao->text(), 40));
}

// Writes the same number of lines whatever the boxes hold, since a line left out would move the
// rest up on the pre-printed form.
void lst_impressao_duplicata::ImprimeSacadoTexto(kvt::Currency valor)
{
    for (int i = 0; i < 6; ++i) linhaTexto(kBrancos80);
    linhaTexto(LinhaModelo(kBrancos80).escreve(35, txtRazaoSocial->text(), 40));
    LinhaModelo fone(kBrancos80);
    // A phone whose digits amount to zero gives no label, but its line is still written blank to
    // keep the count.
    if (SomenteNumeros(txtTelefone->text()).toLongLong() > 0)
        fone.escreve(58, QStringLiteral("FONE: ") + FormataTelefone(txtTelefone->text()), 20);
    linhaTexto(fone);
    linhaTexto(LinhaModelo(kBrancos80).escreve(35, txtEndereco->text(), 40));
    linhaTexto(LinhaModelo(kBrancos80).escreve(35, txtCidade->text(), 28).escreve(64, txtUF->text(), 2));
    linhaTexto(LinhaModelo(kBrancos80).escreve(35, txtLocalCobranca->text(), 40));
    // A single digit in the CNPJ box is enough to treat the buyer as a company: CNPJ and state
    // registration are printed, even if a CPF was typed too. Otherwise the CPF is printed with an
    // empty "RG:" label.
    const bool cnpj = !SomenteNumeros(mskCnpj->text()).isEmpty();
    linhaTexto(cnpj ? LinhaModelo(kBrancos80).escreve(35, mskCnpj->text(), 20).escreve(64, txtInscricaoEstadual->text(), 20)
                    : LinhaModelo(kBrancos80).escreve(35, mskCpf->text(), 20).escreve(60, QStringLiteral("RG: "), 4));
    linhaTexto(LinhaModelo(kBrancos80).escreve(59, QStringLiteral("CEP: ") + txtCep->text(), 15));
    linhaTexto(kBrancos80);
    const QString extenso = ExtensoDuplicata(valor);
    // The slices start at characters 0, 44 and 88 and so cover the 132 of ExtensoDuplicata; each
    // one fills columns 35 to 78.
    for (int parte = 0; parte < 3; ++parte) linhaTexto(LinhaModelo(kBrancos80).escreve(35, extenso.mid(parte * 44, 44), 44));
}

// Draws the fixed part of the bill: frame, issuer, rules and captions. The typed data are set on
// it by ImpDuplicata and ImprimeSacado with coordinates of their own, and the page stays open for
// them.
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
    // The outer frame runs from 0.5 to 20.5 across and to 14.0 down. The rule at 4.0 closes the
    // issuer's heading, and the upright at 12.0 parts the names from the registration numbers.
    p.Box(0.5, 0.5, 20.5, 14.0);
    p.Line(0.5, 4.0, 20.5, 4.0);
    p.Line(12.0, 0.5, 12.0, 4.0);
    cEmpresa e;
    if (!e.LocalizarCodigo(gEmpresa)) return;
    // Size and weight belong to the printer's state and last until changed, so each group of texts
    // below sets both together.
    const auto texto = [&](double tamanho, bool negrito) {
        p.setFontSize(tamanho);
        p.setFontBold(negrito);
    };
    texto(22, true);
    const QString fantasia = parametroTexto("NomeFantasiaDuplicata");
    if (!fantasia.isEmpty()) ImprimeCentro(p, fantasia, 3.7, 11.0, 0.5, true);
    p.setDrawWidth(6);
    texto(10, false);
    ImprimeCentro(p, e.Nome, 3.7, 11.0, 1.4, true);
    const QString telefones = parametroTexto("TelefonesDuplicata");
    texto(10, true);
    if (!telefones.isEmpty()) ImprimeCentro(p, telefones, 0.5, 12.0, 3.0, true);
    texto(12, false);
    ImprimePosicao(p, QStringLiteral("CNPJ(MF): ") + FormataCnpj(e.CGC), 13.0, 2.0, true);
    ImprimePosicao(p, QStringLiteral("Inscrição Estadual: ") + e.InscricaoEstadual, 13.0, 2.5, true);
    texto(10, false);
    // Kept in a variable because the same text is printed and then measured to place the date.
    const QString rotuloEmissao = QStringLiteral("Data de Emissão ");
    ImprimePosicao(p, rotuloEmissao, 13.0, 3.5, true);
    // The date after its label where the printer's face sets the label wider than the form's.
    const double fimRotulo = 13.0 + p.TextWidth(rotuloEmissao);
    // The larger size is set after the label has been measured, since the width depends on the
    // current font. A label 3.2 wide ends at 16.2 and pushes the date there; a shorter one leaves
    // it at 16.0.
    texto(12, false);
    ImprimePosicao(p, mskDataEmissao->text(), std::max(16.0, fimRotulo), 3.5, true);
    // The first entry names std::tuple and so gives the list its type. The rule at 4.4 stops at
    // 13.5, which leaves the due date a single caption cell from 4.0 to 4.8.
    for (const auto& [x1, y1, x2, y2] : {std::tuple{0.5, 4.4, 13.5, 4.4}, {0.5, 4.8, 17.0, 4.8}, {0.5, 5.6, 17.0, 5.6},
                                         {4.1, 4.4, 4.1, 5.6}, {7.0, 4.0, 7.0, 5.6}, {11.0, 4.4, 11.0, 5.6},
                                         {13.5, 4.0, 13.5, 5.6}, {17.0, 4.0, 17.0, 7.1}, {17.0, 7.1, 20.5, 7.1}})
        p.Line(x1, y1, x2, y2);
    // A caption centred between x1 and x2 at height y. The size is part of the entry because the
    // due date's caption is larger than the others.
    struct Centrado { const char* texto; double x1, x2, y, tamanho; };
    for (const Centrado& c : {Centrado{"FATURA", 0.5, 7.0, 4.05, 8}, {"DUPLICATA", 7.0, 13.5, 4.05, 8},
                              {"VENCIMENTO", 13.5, 17.0, 4.2, 11}, {"VALOR R$", 0.5, 4.1, 4.45, 8}, {"NÚMERO", 4.1, 7.0, 4.45, 8},
                              {"VALOR R$", 7.0, 11.0, 4.45, 8}, {"N. DE ORDEM", 11.0, 13.5, 4.45, 8},
                              {"Para uso da", 17.0, 21.0, 4.05, 8}, {"Instituição Financeira", 17.0, 21.0, 4.55, 8}}) {
        texto(c.tamanho, false);
        ImprimeCentro(p, QString::fromUtf8(c.texto), c.x1, c.x2, c.y, true);
    }
    texto(8, false);
    // A caption that starts at x instead of being centred; these use the size set just above.
    struct Posto { const char* texto; double x, y; };
    for (const Posto& t : {Posto{"DESCONTO DE:", 5.8, 5.8}, {"% SOBRE:", 9.5, 5.8}, {"ATÉ:", 14.0, 5.8},
                           {"CONDIÇÕES ESPECIAIS:", 5.8, 6.5}})
        ImprimePosicao(p, QString::fromUtf8(t.texto), t.x, t.y, true);
    // The rules at 7.1 and 10.5 enclose the buyer's block. The one at 11.25 splits the box of the
    // amount in words into the two lines that ImprimeSacado fills.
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
    // The issue date also stands as the date of acceptance. It is set larger, so the size is put
    // back to 8 for the captions that follow.
    ImprimeCentro(p, mskDataEmissao->text(), 5.5, 11.5, 13.1, true);
    texto(8, false);
    ImprimeCentro(p, QStringLiteral("Data do Aceite"), 5.5, 11.5, 13.6, true);
    ImprimeCentro(p, QStringLiteral("Assinatura do Sacado"), 13.5, 20.5, 13.6, true);
    // Runs from 14.0 to 20.0 just above the signature caption; both are centred on 17.0.
    p.Line(14.0, 13.5, 20.0, 13.5);
}

// Places the buyer's data and the amount in words on the form already drawn, then ends the print
// job.
void lst_impressao_duplicata::ImprimeSacado(kvt::Currency valor)
{
    kvt::print::Printer& p = Printer();
    // Set before the amount in words is measured, because quantosCabem works with the current
    // font.
    p.setFontSize(10);
    p.setFontBold(true);
    const double x0 = 0.5;
    const double y0 = 0.5;
    const bool cnpj = !SomenteNumeros(mskCnpj->text()).isEmpty();
    struct Campo { QString texto; double x, y; };
    // The amount in words over the two lines of its box, 66 characters each unless the printer's
    // face sets fewer within the box.
    const QString extenso = ExtensoDuplicata(valor);
    // Counts the characters from the start of the text that fit in the box, 66 at most. The width
    // is 20.4 less the starting point 7.8, that is 12.6, which keeps 0.1 free before the frame. An
    // empty text gives 0.
    const auto quantosCabem = [&p, largura = 20.5 - 0.1 - (x0 + 7.3)](const QString& t) {
        qsizetype n = 0;
        while (n < std::min<qsizetype>(t.size(), 66) && p.TextWidth(t.left(n + 1)) <= largura) ++n;
        return n;
    };
    // The second line begins where the first stopped. If 60 characters fit, it starts at the 61st
    // and takes what fits of the remaining 72.
    const qsizetype primeira = quantosCabem(extenso);
    const QString resto = extenso.mid(primeira);
    // Positions are relative to x0 and y0: the name at 6.9 is drawn at 7.4, level with its caption
    // in ImprimeFormularioDuplicata. A caption moved there needs the same move here.
    const Campo campos[] = {
        {txtRazaoSocial->text(), 8.5, 6.9},       {txtEndereco->text(), 8.5, 7.4},   {txtCidade->text(), 8.5, 7.9},
        {txtCep->text(), 14, 7.9},                {txtUF->text(), 18.5, 7.9},        {txtPracaPagamento->text(), 8.5, 8.4},
        {txtTelefone->text(), 15.5, 8.4},         {txtLocalCobranca->text(), 8.5, 8.9},
        {cnpj ? mskCnpj->text() : mskCpf->text(), 8.5, 9.4},
        {cnpj ? txtInscricaoEstadual->text() : QString(), 15, 9.4},
        {extenso.left(primeira), 7.3, 10.15},     {resto.left(quantosCabem(resto)), 7.3, 11},
    };
    // Empty texts are skipped, among them the state registration, which is left empty when the
    // buyer is identified by CPF.
    for (const Campo& c : campos)
        if (!c.texto.isEmpty()) ImprimePosicao(p, c.texto, x0 + c.x, y0 + c.y, true);
    // Sends the page, so it must stay the last call on the printer.
    p.EndDoc();
}

}  // namespace kvt::receivables
