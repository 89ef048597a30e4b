/*
 * Prints the opening and closing terms of an LMC book. On first activation the form opens the book
 * search, whose answer comes back through the global gString and fills in the dates, number, fuel
 * and pages. The user may change them, and leaving the book number or the fuel recomputes the
 * pages. Once ValidaCampos accepts the fields, GeraRelatorio calls termo twice and ends a print
 * document after each. The fuel list ties these steps together: its first entry stands for all
 * fuels, and each text holds the code in its first two characters and the name from the sixth on.
 */
#include "fuel/lst_lmc_abertura.h"

#include "fuel/ConsultaLivroLMC.h"
#include "fuel/frm_emissao_lmc.h"
#include "platform/db/conexao.h"
#include "platform/format.h"
#include "platform/printer.h"
#include "platform/ui.h"
#include "records/cEmpresa.h"
#include "records/cLivroLmc.h"
#include "records/cTanqueCombustivel.h"
#include "shell/event_wiring.h"
#include "shell/kvt_auditoria.h"
#include "shell/kvt_datas.h"
#include "shell/kvt_dialogos.h"
#include "shell/kvt_impressao.h"
#include "shell/kvt_relatorio_datas.h"
#include "shell/kvt_rotinas_texto.h"
#include "shell/kvt_variaveis_globais.h"
#include "shell/varneto_calendario.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>

namespace kvt::fuel {

using namespace kvt::shell;

namespace {

// The leading "**" is what the rest of the form tests for, and the text is laid out like a fuel
// entry, with the code in two characters and the name after " - ".
const QString kTodos = QStringLiteral("** - Todos Os Combustíveis");

// The term's page origin, in centimetres.
constexpr double kOx = 2;
constexpr double kOy = 1;

// Signature details come from the [LMC] section of the settings file and are read again at each
// print. Trimming makes a blank entry empty, which termo then skips.
QString assinatura(const char* chave)
{
    return LeIni(QStringLiteral("LMC"), QString::fromLatin1(chave), gArquivoIni).trimmed();
}

// The SQL must take three parameters in this order: company, code as listed, code without blanks.
// Both forms are passed so that rows match whether the code was stored as "A " or "A". The result
// is a text such as "1, 2, 3", empty when there are no rows.
QString numeros(const QString& sql, const QString& combustivel)
{
    const auto rs = gConexao->AbreRecordset(sql, {gEmpresa, combustivel, combustivel.trimmed()});
    QStringList n;
    for (int i = 0; i < rs.count(); ++i) n << rs.at(i, 0).toString();
    return n.join(QStringLiteral(", "));
}

}  // namespace

lst_lmc_abertura::lst_lmc_abertura(QWidget* parent) : TelaRelatorio(QStringLiteral("lst_lmc_abertura"), parent)
{
    setWindowTitle(QStringLiteral("Emissão do Termo de Abertura do L. M. C."));
    // The terms are only printed: the preview button is hidden and GeraRelatorio ignores its flag.
    cmd_visualizar->hide();
    const QuadroPeriodoLmc q = MontaQuadroPeriodoLmc(this, "&Data Inicial", "D&ata Final");
    // These members must be set before `campo` runs, because it makes frm_dados the parent of
    // every box it creates.
    frm_dados = q.frm_dados;
    msk_data_i = q.msk_data_i;
    cmd_data_i = q.cmd_data_i;
    msk_data_f = q.msk_data_f;
    cmd_data_f = q.cmd_data_f;
    const auto campo = [this](const char* nome, int tamanho) {
        auto* c = new QLineEdit(frm_dados);
        c->setObjectName(QString::fromLatin1(nome));
        c->setMaxLength(tamanho);
        return c;
    };
    txt_numero_livro = campo("txt_numero_livro", 5);
    cbo_combustivel = new QComboBox(frm_dados);
    cbo_combustivel->setObjectName(QStringLiteral("cbo_combustivel"));
    txtPaginaInicial = campo("txtPaginaInicial", 5);
    txtPaginaFinal = campo("txtPaginaFinal", 5);
    AdicionaLinhasQuadro(q, {{"&Livro de Número", txt_numero_livro}, {"&Combustível", cbo_combustivel},
                             {"Página Inicial", txtPaginaInicial}, {"Página Final", txtPaginaFinal}});
    QGridLayout* grade = q.grade;
    // Taken after the rows above were added, so the check boxes and the search button land below
    // them.
    int l = grade->rowCount();
    chkImprimeMoldura = new QCheckBox(QStringLiteral("Imprime moldura nos termos de Abertura/Fechamento"), frm_dados);
    chkImprimeMoldura->setObjectName(QStringLiteral("chkImprimeMoldura"));
    chkNumeraTermos = new QCheckBox(QStringLiteral("Imprime número de paginas nos termos"), frm_dados);
    chkNumeraTermos->setObjectName(QStringLiteral("chkNumeraTermos"));
    // Both options start on; the page computations below therefore count the two terms as pages
    // unless the user turns numbering off.
    for (QCheckBox* c : {chkImprimeMoldura, chkNumeraTermos}) {
        c->setChecked(true);
        grade->addWidget(c, l++, 0, 1, 3);
    }
    cmd_pesquisa = Botao(frm_dados, "cmd_pesquisa", QStringLiteral("&Pesquisa"));
    grade->addWidget(cmd_pesquisa, l, 2);
    // Builds an Enter handler for each box, holding the next widget by value because the handler
    // outlives this call. From the fuel, Enter goes straight to the print button, as leaving that
    // box already fills in the pages.
    const auto enter = [](QWidget* proximo) {
        return [proximo](int& k) {
            if (TeclaEnter(k)) proximo->setFocus();
        };
    };
    eventos()
        .activate([this] { Form_Activate(); })
        .keyPress(msk_data_i, enter(msk_data_f))
        .keyPress(msk_data_f, enter(txt_numero_livro))
        .keyPress(txt_numero_livro, enter(cbo_combustivel))
        .keyPress(cbo_combustivel, enter(cmd_imprimir))
        .keyPress(txtPaginaInicial, enter(txtPaginaFinal))
        .keyPress(txtPaginaFinal, enter(cmd_imprimir))
        .lostFocus(txt_numero_livro, [this] { txt_numero_livro_LostFocus(); })
        .lostFocus(cbo_combustivel, [this] { cbo_combustivel_LostFocus(); })
        .click(cmd_pesquisa, [this] { cmd_pesquisa_Click(); })
        .click(cmd_data_i, [this] { cmd_data_i_Click(); })
        .click(cmd_data_f, [this] { cmd_data_f_Click(); });
    CentralizaForm(this);
    // Has to stay the first item: termo lists the fuels from index 1 on.
    cbo_combustivel->addItem(kTodos);
    cbo_combustivel->addItems(CombustiveisLmc(QStringLiteral("Ordem, Nome")));
    // Nothing is preselected, so ValidaCampos can tell that no fuel was chosen.
    cbo_combustivel->setCurrentIndex(-1);
}

void lst_lmc_abertura::Form_Activate()
{
    cEmpresa e;
    if (!e.LocalizarCodigo(gEmpresa)) {
        close();
        return;
    }
    // Closing the modal search activates this form again. The flag is set before the search opens,
    // so that activation does not open it a second time.
    if (std::exchange(pesquisou_, true)) return;
    pesquisa();
}

void lst_lmc_abertura::Form_KeyDown(int& keyCode, int shift)
{
    // F9 stops here and never reaches the base form; the other keys do.
    if (keyCode == vbKeyF9) return;
    TelaRelatorio::Form_KeyDown(keyCode, shift);
}

void lst_lmc_abertura::cmd_pesquisa_Click()
{
    // Only a search asked for with the button is audited; the one opened by the first activation
    // is not.
    GravaAuditoria(1, nomeTela(), AuditoriaPesquisa);
    pesquisa();
}

void lst_lmc_abertura::pesquisa()
{
    // gString works both ways: it carries "T" into the search and brings back the chosen book, its
    // fields parted by "|@|".
    gString = QStringLiteral("T");
    {
        ConsultaLivroLMC consulta(this);
        kvt::ui::ShowModal(&consulta);
    }
    // An empty answer means no book was chosen. An answer with fewer than three parts, such as an
    // untouched "T", also leaves the fields as they were.
    if (gString.isEmpty()) return;
    const QStringList r = gString.split(QStringLiteral("|@|"));
    // Cleared once split, so that a later user of the global does not take this answer for its
    // own.
    gString.clear();
    if (r.size() < 3) return;
    cLivroLmc l;
    // The lookup wants the second part before the first, then the date; swapping them would search
    // for another key.
    if (!l.LocalizarCodigo(gEmpresa, r[1], r[0], LeData(r[2]))) {
        kvt::ui::MsgBox(QStringLiteral("Não foi possível localizar registro"), kvt::ui::vbCritical,
                        QStringLiteral("Erro de Integridade!"));
        return;
    }
    msk_data_i->setText(DataTexto(l.DataInicial));
    msk_data_f->setText(DataTexto(l.DataFinal));
    txt_numero_livro->setText(QString::number(qlonglong(l.NumeroLivro)));
    const QString tipo = QString(l.TipoCombustivel).trimmed();
    // Type "TC" matches the "**" entry; other types are compared without padding blanks, so "A"
    // finds "A ". The first match wins, and a type that is not listed leaves the last entry
    // selected.
    int escolha = cbo_combustivel->count() - 1;
    for (int i = 0; i < cbo_combustivel->count(); ++i)
        if ((tipo == u"TC" && cbo_combustivel->itemText(i).startsWith(u"**")) ||
            cbo_combustivel->itemText(i).left(2).trimmed() == tipo) {
            escolha = i;
            break;
        }
    cbo_combustivel->setCurrentIndex(escolha);
    // The registered pages replace computed ones. Focus then goes to the print button, so they
    // stand unless the user later leaves the book number or fuel box, which computes them again.
    txtPaginaInicial->setText(Format(long(l.PaginaInicial), QStringLiteral("000")));
    txtPaginaFinal->setText(Format(long(l.PaginaFinal), QStringLiteral("000")));
    cmd_imprimir->setFocus();
}

void lst_lmc_abertura::paginasDoPeriodo()
{
    if (!EhData(msk_data_i->text()) || !EhData(msk_data_f->text())) return;
    // Both ends count: 1 to 31 March is 30 days apart and gives 31.
    const int dias = int(LeData(msk_data_i->text()).daysTo(LeData(msk_data_f->text()))) + 1;
    if (!chkNumeraTermos->isChecked()) txtPaginaInicial->setText(QStringLiteral("001"));
    // With numbering on, the two terms take a page each, so 31 days end at 033 and the first page
    // stays as typed. With it off, the pages run from 001 to 031. Invalid dates leave both boxes
    // alone.
    txtPaginaFinal->setText(Format(chkNumeraTermos->isChecked() ? dias + 2 : dias, QStringLiteral("000")));
}

void lst_lmc_abertura::txt_numero_livro_LostFocus() { paginasDoPeriodo(); }

void lst_lmc_abertura::cbo_combustivel_LostFocus()
{
    // Without numbered terms the period alone sets the pages, whatever the fuel.
    if (!chkNumeraTermos->isChecked()) {
        paginasDoPeriodo();
        return;
    }
    if (!EhData(msk_data_i->text()) || cbo_combustivel->currentIndex() < 0) return;
    // A monthly book of three fuels, each with its own terms.
    const int n = LeData(msk_data_i->text()).daysInMonth();
    // Kept at exactly two characters, since the codes in the table below include their padding
    // blank.
    const QString c = cbo_combustivel->currentText().left(2);
    // Only the month of the initial date counts. For 31 days each fuel takes 33 pages, its days
    // plus two terms: A 1 to 33, D 34 to 66, G 67 to 99. All fuels together share one pair of
    // terms, 1 to 95. A code not in the table leaves the boxes unchanged.
    const struct { const char* codigo; int de, ate; } blocos[] = {
        {"**", 1, 3 * n + 2}, {"A ", 1, n + 2}, {"D ", n + 3, 2 * n + 4}, {"G ", 2 * n + 5, 3 * n + 6}};
    for (const auto& b : blocos)
        if (c == QLatin1String(b.codigo)) {
            txtPaginaInicial->setText(QString::number(b.de));
            txtPaginaFinal->setText(QString::number(b.ate));
        }
}

void lst_lmc_abertura::cmd_data_i_Click()
{
    // When the calendar answers with a whole period, focus skips the final date and goes to the
    // book number.
    const EscolhaCalendario e = CalendarioDaCaixa(msk_data_i, msk_data_i, msk_data_f, QString());
    (e == EscolhaCalendario::Periodo ? txt_numero_livro : msk_data_f)->setFocus();
}

void lst_lmc_abertura::cmd_data_f_Click()
{
    CalendarioDaCaixa(msk_data_f, msk_data_i, msk_data_f, QString());
    txt_numero_livro->setFocus();
}

bool lst_lmc_abertura::ValidaCampos()
{
    const auto recusa = [](QWidget* campo, const char* mensagem) {
        kvt::ui::MsgBox(QString::fromUtf8(mensagem), kvt::ui::vbInformation, QStringLiteral("Atenção!"));
        campo->setFocus();
        return false;
    };
    // Both dates must be readable before they are compared. Equal dates pass, giving a book of one
    // day.
    if (!EhData(msk_data_i->text())) return recusa(msk_data_i, "Informe a data inicial.");
    if (!EhData(msk_data_f->text())) return recusa(msk_data_f, "Informe a data final.");
    if (LeData(msk_data_f->text()) < LeData(msk_data_i->text()))
        return recusa(msk_data_f, "Data final deve ser maior que a data inicial.");
    // toInt gives 0 for text that is not a number, so letters are refused together with zero and
    // negatives.
    if (txt_numero_livro->text().trimmed().toInt() <= 0) return recusa(txt_numero_livro, "Informe o número do livro.");
    if (cbo_combustivel->currentIndex() < 0) return recusa(cbo_combustivel, "Selecione um combustível.");
    return true;
}

// Draws one whole term on the current page and leaves ending the document to the caller. Fixed
// wording goes first and the values are then placed over the gaps left in it, so moving a label
// means moving its value too.
void lst_lmc_abertura::termo(kvt::print::Printer& p, bool abertura)
{
    p.setScaleMode(kvt::print::vbCentimeters);
    p.setFontName(QStringLiteral("Times New Roman"));
    const auto fonte = [&p](double tamanho, bool negrito) {
        p.setFontSize(tamanho);
        p.setFontBold(negrito);
    };
    // Positions given to `esquerda` and `centro` are relative to the term's origin, which they add
    // themselves; direct calls to Box and Line have to add it.
    const auto esquerda = [&p](const QString& t, double x1, double x2, double y) {
        ImprimeEsquerda(p, t, kOx + x1, kOx + x2, kOy + y, true);
    };
    const auto centro = [&p](const QString& t, double x1, double x2, double y) {
        ImprimeCentro(p, t, kOx + x1, kOx + x2, kOy + y, true);
    };
    if (chkImprimeMoldura->isChecked()) {
        p.setDrawWidth(8);
        p.Box(kOx, kOy, kOx + 18, kOy + 26);
    }
    p.setDrawWidth(2);
    const bool todos = cbo_combustivel->currentText().startsWith(u"**");
    // Starts at 1 to leave out the "all fuels" entry.
    QStringList fuels;
    for (int i = 1; i < cbo_combustivel->count(); ++i) fuels << cbo_combustivel->itemText(i);
    if (!todos) fuels = QStringList{cbo_combustivel->currentText()};
    // The fuels' lines keep their spacing while they fit their room: the names above the book
    // number (y 2.5 to 4.5), the blocks above the place and date (y 14 to 19.5). More fuels are
    // drawn closer, in faces smaller in the same proportion, so they never reach the lines below.
    const int n = int(fuels.size());
    // Five names fit unscaled, as four steps of 0.5 fill the 2 cm. Six give 0.8, a step of 0.4,
    // and the last again lands at 4.5. A single fuel skips the division, which would be by zero.
    const double escalaNomes = n > 1 ? std::min(1.0, 2.0 / (0.5 * (n - 1))) : 1.0;
    // A block's last line lies 1.0 below its first, hence the added 1.0. Four blocks need exactly
    // 5.5 cm; five need 7, so the scale is about 0.79 and the last line still falls at 19.5.
    const double escalaBlocos = n > 1 ? std::min(1.0, 5.5 / (1.5 * (n - 1) + 1.0)) : 1.0;

    fonte(14, true);
    centro(QStringLiteral("LIVRO DE MOVIMENTAÇÃO DE COMBUSTÍVEIS (LMC)"), 0, 18, 1);
    fonte(12, true);
    // The opening term bears the first page number and the closing term the last.
    if (chkNumeraTermos->isChecked())
        esquerda(QStringLiteral("Folha: ") + (abertura ? txtPaginaInicial : txtPaginaFinal)->text(), 15, 18, 5.5);
    fonte(8, false);
    centro(QStringLiteral("(Portaria N. 26, de 13 de Novembro de 1.992 do Departamento Nacional de Combustíveis)"), 0, 18, 1.6);
    fonte(10, false);
    centro(QStringLiteral("Livro de n.           "), 0, 18, 5);
    fonte(14, true);
    centro(abertura ? QStringLiteral("T E R M O     D E     A B E R T U R A")
                    : QStringLiteral("T E R M O     D E     E N C E R R A M E N T O"),
           0, 18, 6);
    fonte(10, false);
    // The wide gaps are filled further down with the page count and the first page; the last page
    // starts the next line.
    esquerda(QStringLiteral("Este livro que contém           páginas numeradas eletrônicamente de n.           ao n."), 4, 18, 7.5);
    esquerda(QStringLiteral("e  %1  para  o   lançamento   das   operações   próprias   do   estabelecimento   do")
                 .arg(abertura ? QStringLiteral("servirá") : QStringLiteral("serviu")),
             3.5, 18, 8.1);
    const struct { const char* texto; double x1, x2, y; } fixos[] = {
        {"contribuinte abaixo identificado:", 2.5, 18, 8.7},
        {"Referente a:", 2.5, 4.5, 9.3},
        {"Da firma", 2.5, 18, 10},
        {"Estabelecida à", 2.5, 18, 10.5},
        {"Na cidade de", 2.5, 18, 11},
        {"Estado de", 10.5, 18, 11},
        {"Inscrição no Cadastro Geral de Contribuintes(M.F.) n.", 2.5, 18, 11.5},
        {"Inscrição Estadual n.", 2.5, 18, 12},
        {"Inscrição Municipal n.", 2.5, 18, 12.5},
        {"Operando com a distribuidora", 2.5, 18, 13},
    };
    // The table holds plain char literals with accents, so they must be read as UTF-8.
    for (const auto& f : fixos) esquerda(QString::fromUtf8(f.texto), f.x1, f.x2, f.y);
    centro(QStringLiteral("a"), 7.5, 8.5, 9.3);
    // Labels and values of the blocks must use the same scale and step, or they drift apart from
    // one fuel to the next.
    fonte(10 * escalaBlocos, false);
    for (int i = 0; i < n; ++i) {
        const double y = 14 + 1.5 * escalaBlocos * i;
        esquerda(QStringLiteral("Capacidade normal de armazenamento"), 2.5, 18, y);
        esquerda(QStringLiteral("N. do(s) Tanque(s):"), 4, 18, y + 0.5 * escalaBlocos);
        esquerda(QStringLiteral("N. do(s) Bico(s):"), 5, 18, y + escalaBlocos);
    }
    fonte(10, false);
    p.setDrawWidth(8);
    p.Line(kOx + 0.5, kOy + 21.5, kOx + 8.5, kOy + 21.5);
    p.Line(kOx + 9.5, kOy + 21.5, kOx + 17.5, kOy + 21.5);
    p.Line(kOx + 5, kOy + 24.5, kOx + 13, kOy + 24.5);
    p.setDrawWidth(2);
    centro(QStringLiteral("Assinatura do Representante Legal da Empresa"), 0.5, 8.5, 21.5);
    centro(QStringLiteral("Assinatura do Contabilista"), 9.5, 17.5, 21.5);
    centro(QStringLiteral("Visto da Autoridade Fazendaria"), 5, 13, 25);

    cEmpresa e;
    e.LocalizarCodigo(gEmpresa);
    fonte(12, true);
    esquerda(txt_numero_livro->text(), 9.4, 18, 4.87);
    const long primeira = txtPaginaInicial->text().trimmed().toLong(), ultima = txtPaginaFinal->text().trimmed().toLong();
    // The count includes both ends: pages 1 to 33 print as 033.
    esquerda(Format(ultima - primeira + 1, QStringLiteral("##000")), 7.2, 18, 7.37);
    esquerda(txtPaginaInicial->text(), 14, 18, 7.37);
    esquerda(msk_data_i->text(), 4.5, 7.5, 9.3);
    esquerda(msk_data_f->text(), 8.5, 11.5, 9.3);
    fonte(14 * escalaNomes, true);
    // The name starts after the two-character code and the three characters of " - ".
    for (int i = 0; i < n; ++i) centro(fuels[i].mid(5), 0, 18, 2.5 + 0.5 * escalaNomes * i);
    fonte(12, true);
    esquerda(txtPaginaFinal->text(), 2.5, 18, 7.97);
    esquerda(gNomeEmpresa, 4, 18, 9.87);
    esquerda(QString(e.Endereco).trimmed() + QStringLiteral(" - ") + QString(e.Bairro), 4.7, 18, 10.37);
    esquerda(e.Cidade, 4.5, 18, 10.87);
    esquerda(e.UF, 12.1, 18, 10.87);
    esquerda(FormataCnpj(e.CGC), 10.4, 17, 11.37);
    esquerda(e.InscricaoEstadual, 5.7, 18, 11.87);
    esquerda(e.Distribuidora, 7, 17.9, 12.87);
    cTanqueCombustivel tanques;
    fonte(12 * escalaBlocos, true);
    for (int i = 0; i < n; ++i) {
        const QString codigo = fuels[i].left(2);
        // With all fuels, each block is placed by its index and the capacity also names its fuel.
        // A single fuel has one block at fixed heights, and its name stands only at the top.
        const double d = todos ? 13.92 + 1.5 * escalaBlocos * i : 13.87;
        const QString capacidade = Format(tanques.TotalizaCapacidade(gEmpresa, codigo), QStringLiteral("###,###"));
        esquerda(todos ? capacidade + QStringLiteral(" Lts de ") + fuels[i].mid(5) : capacidade, 8.3, 18, d);
        esquerda(numeros(QStringLiteral("SELECT [Numero do Tanque] FROM Tanque_Combustivel WHERE Empresa = ?"
                                        " AND [Tipo de Combustivel] IN (?, ?) ORDER BY [Numero do Tanque]"),
                         codigo),
                 7, 18, todos ? d + 0.5 * escalaBlocos : 14.5);
        esquerda(numeros(QStringLiteral("SELECT Codigo FROM Bomba WHERE Empresa = ? AND [Tipo de Combustivel] IN (?, ?)"
                                        " ORDER BY Codigo"),
                         codigo),
                 7.7, 18, todos ? d + escalaBlocos : 15);
    }
    fonte(12, true);
    // The opening term is dated on the first day of the period and the closing term on the last.
    const QDate data = LeData((abertura ? msk_data_i : msk_data_f)->text());
    esquerda(QString(e.Cidade).trimmed() + QStringLiteral(", ") + QString::number(data.day()) + QStringLiteral(" de ") +
                 Format(data, QStringLiteral("mmmm")) + QStringLiteral(" de ") + QString::number(data.year()),
             6, 18, 20);
    centro(QString(e.Contato).trimmed(), 0.5, 8.5, 22);
    const struct { const char* chave; const char* prefixo; double x1, x2, y; } assinaturas[] = {
        {"CPF Representante", "CPF: ", 0.5, 8.5, 22.5}, {"Cargo Representante", "", 0.5, 8.5, 23},
        {"Nome Contabilista", "", 9.5, 17.5, 22},      {"CPF Contabilista", "CPF: ", 9.5, 17.5, 22.5},
        {"Registro Contabilista", "", 9.5, 17.5, 23},
    };
    // An entry left blank is skipped together with its prefix, so no lone "CPF: " is printed.
    for (const auto& a : assinaturas)
        if (const QString v = assinatura(a.chave); !v.isEmpty()) centro(QString::fromLatin1(a.prefixo) + v, a.x1, a.x2, a.y);
    p.setFontBold(false);
}

bool lst_lmc_abertura::GeraRelatorio(bool)
{
    FechaAguarde();
    kvt::print::Printer& p = Printer();
    // Each term is a print document of its own. A failure is shown and stops the run, so a failed
    // opening term is not followed by the closing one. A cancelled document counts as no failure:
    // the loop goes on, and the result is still true.
    for (bool abertura : {true, false}) {
        termo(p, abertura);
        if ((!p.EndDoc() || p.failed()) && !p.cancelled()) {
            kvt::ui::MsgBox(p.lastError(), kvt::ui::vbExclamation, QStringLiteral("Atenção!"));
            return false;
        }
    }
    return true;
}

}  // namespace kvt::fuel
