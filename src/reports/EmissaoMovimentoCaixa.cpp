/*
 * Prints the cash ledger listing: the form's fields become a selection, the selection a query on
 * MovimentoCaixaPista, and its rows the lines of a text report. GeraRelatorio reads the fields,
 * adds a condition for each list left on a real code, and stops with a message when no row
 * answers. Otherwise it hands EmiteRoteiro a callback in which RelatorioMovimentoCaixa writes the
 * page heads, the detail lines and the closing total. The constructor fills the lists from the
 * database, so gConexao must be open and gEmpresa set before the form is created.
 */
#include "reports/EmissaoMovimentoCaixa.h"

#include "reports/kvt_relatorios_caixa.h"
#include "platform/db/conexao.h"
#include "platform/format.h"
#include "platform/ui.h"
#include "shell/event_wiring.h"
#include "shell/kvt_auditoria.h"
#include "shell/kvt_relatorio_texto.h"
#include "shell/kvt_rotinas_texto.h"
#include "shell/kvt_variaveis_globais.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

#include <map>

namespace kvt::reports {

using kvt::Currency;
using kvt::shell::DataTexto;
using kvt::shell::LinhaModelo;
using kvt::shell::TeclaEnter;

namespace {

const QString kTelaMovimentoCaixa = QStringLiteral("EmissaoMovimentoCaixa");
// Counts detail lines only; the heading lines of a page are not part of it.
constexpr int kLinhasPaginaMovimento = 60;
// The rule and the blank row below share the same cell borders (columns 1, 12, 23, 27, 70, 87,
// 104, 124 and 137). The column numbers in detalhe are positions in this text, so a cell made
// wider here moves every cell after it there.
const QString kReguaMovimento = QStringLiteral(
    "+----------+----------+---+------------------------------------------+----------------+----------------+-------------------+------------+");
const QString kModeloMovimento = QStringLiteral(
    "|          |          |   |                                          |                |                |                   |            |");

// Item 0 is the "all" entry with code 0, which the query later takes as no condition. The
// statement must select the code first and the name second: the name becomes the item's text and
// the code its data. With an empty statement the list holds the "all" entry alone.
QComboBox* listaMovimentoCaixa(QWidget* pai, const char* nome, const QString& todos, const QString& sql, const kvt::db::Params& p = {})
{
    auto* c = new QComboBox(pai);
    c->setObjectName(QString::fromLatin1(nome));
    c->addItem(todos, 0);
    if (!sql.isEmpty()) {
        const auto rs = gConexao->AbreRecordset(sql, p);
        for (int i = 0; i < rs.count(); ++i) c->addItem(rs.at(i, 1).toString(), rs.at(i, 0).toInt());
    }
    return c;
}

// A list's code; a typed text matching no item selects nothing (code 0, every value).
int codigoDaLista(const QComboBox* c) { return c->currentIndex() < 0 ? 0 : c->currentData().toInt(); }

// One run's choices, copied out of the fields. The codes select rows, with 0 meaning every value;
// the matching texts only go into the page head.
struct SelecaoMovimentoCaixa {
    QDate emissao, inicial, final;
    QString periodoI, periodoF;
    int tipoCaixa = 0, lancamento = 0, usuario = 0;
    QString textoTipo, textoLancamento, textoUsuario;
};

// Writes one listing into the script it is given. The line count and the running total live in the
// object, so an instance serves a single call of emite; a second call would add to the total of
// the first.
class RelatorioMovimentoCaixa {
public:
    // Both name tables are read whole, once, so that detalhe finds a name in memory instead of
    // running a query for each line. The standard entries are limited to the current company; the
    // users are not.
    RelatorioMovimentoCaixa(const SelecaoMovimentoCaixa& s, kvt::shell::RoteiroTexto& r) : s_(s), r_(r)
    {
        const auto lp = gConexao->AbreRecordset(QStringLiteral("SELECT Codigo, Nome FROM LancamentoPadrao WHERE Empresa = ?"), {gEmpresa});
        for (int i = 0; i < lp.count(); ++i) padroes_[lp.at(i, 0).toInt()] = lp.at(i, 1).toString();
        const auto us = gConexao->AbreRecordset(QStringLiteral("SELECT Codigo, Nome FROM Usuario"));
        for (int i = 0; i < us.count(); ++i) usuarios_[us.at(i, 0).toInt()] = us.at(i, 1).toString();
    }

    // The page test comes before the line is written, so a new page is begun only when there is a
    // row to put on it. With 60 rows everything stays on one page; with 61, the row at index 60
    // finds linhas_ at 60, closes the table, starts a page and becomes its first line.
    void emite(const kvt::db::Recordset& rs)
    {
        cabecalho();
        for (int i = 0; i < rs.count(); ++i) {
            if (linhas_ >= kLinhasPaginaMovimento) {
                r_.cabecalho(kReguaMovimento);
                r_.diretiva(QStringLiteral("@@Printer.NewPage"));
                cabecalho();
            }
            detalhe(rs, i);
        }
        // The total block only above zero; the listing reaches the preview either way.
        if (total_ > Currency()) {
            r_.cabecalho(kReguaMovimento);
            r_.cabecalho(LinhaModelo(QStringLiteral("|                                                             Total  |                |"
                                                    "                                                 |"))
                             .direita(85, Format(total_, QStringLiteral("###,###,##0.00"))));
            r_.cabecalho(kvt::shell::ComBanner(
                QStringLiteral("+--------------------------------------------------------------------+----------------+"
                               "-------------------------------------------------+"),
                5));
        }
        // Leaves the wider font selected again, since the detail lines were written in the 17cpi
        // one.
        r_.fonte(QStringLiteral("Draft 10cpi"));
        r_.cabecalho(QStringLiteral(" "));
    }

private:
    // Begins a page, the first one included: the script is opened only if it is not open yet, and
    // the detail count goes back to zero. Without that reset, each row after the 60th would start
    // a page of its own.
    void cabecalho()
    {
        if (!r_.aberto()) r_.abre();
        r_.iniciaPagina();
        linhas_ = 0;
        const QString moldura = kvt::shell::Moldura(80);
        r_.cabecalho(kvt::shell::Regua(80));
        r_.cabecalho(LinhaEmpresaPagina(r_.pagina()));
        r_.cabecalho(LinhaModelo(moldura)
                         .escreve(3, QStringLiteral("RELAÇÃO DA MOVIMENTACAO DO CAIXA"))
                         .direita(66, gCidadeEmpresa.trimmed())
                         .escreve(67, QStringLiteral(", "))
                         .escreve(69, DataTexto(s_.emissao)));
        r_.cabecalho(LinhaModelo(moldura)
                         .escreve(3, QStringLiteral("DATA DO MOVIMENTO.: "))
                         .escreve(23, DataTexto(s_.inicial))
                         .escreve(34, QStringLiteral("A "))
                         .escreve(36, DataTexto(s_.final))
                         .escreve(51, QStringLiteral("PERIODO..: "))
                         .escreve(62, s_.periodoI.left(1))
                         .escreve(64, QStringLiteral("AO "))
                         .escreve(67, s_.periodoF.left(1)));
        // Labels start at column 3 and their texts at column 23, cut to 30 characters so that a
        // long name cannot run over the frame of the 80-column head.
        for (const auto& [rotulo, texto] : {std::pair{QStringLiteral("TIPO DE CAIXA.....: "), s_.textoTipo},
                                            std::pair{QStringLiteral("TIPO DE MOVIMENTO.: "), s_.textoLancamento},
                                            std::pair{QStringLiteral("USUARIO...........: "), s_.textoUsuario}})
            r_.cabecalho(LinhaModelo(moldura).escreve(3, rotulo).escreve(23, texto, 30));
        // The table is 137 columns wide against the head's 80, so the narrower font has to be
        // selected before its first rule is written.
        r_.fonte(QStringLiteral("Sans Serif 17cpi"));
        r_.cabecalho(kReguaMovimento);
        r_.cabecalho(QStringLiteral("| DATA  DO |  NUMERO  |PER|COMPLEMENTO                               |      VALOR     |                |"
                                    "                   | USUARIO    |"));
        r_.cabecalho(QStringLiteral("| MOVIMENTO| DOCUMENTO|   |                                          |                |                |"
                                    "                   |            |"));
        r_.cabecalho(kReguaMovimento);
    }

    // Fills a copy of the blank row with one entry, then adds its value to the total and one to
    // the page's line count. Texts are cut to their cells: the complement, for example, starts at
    // column 29 and takes 40 characters, ending at 68, before the border at column 70.
    void detalhe(const kvt::db::Recordset& rs, int i)
    {
        const Currency v = rs.at(i, QStringLiteral("Valor")).toCurrency();
        LinhaModelo l(kModeloMovimento);
        l.escreve(2, DataTexto(rs.at(i, QStringLiteral("Data")).toDate()), 10)
            .escreve(14, rs.at(i, QStringLiteral("Numero do Documento")).toString(), 10)
            .escreve(25, QString::number(rs.at(i, QStringLiteral("Periodo")).toInt()).left(1))
            .escreve(29, rs.at(i, QStringLiteral("Complemento")).toString(), 40)
            .direita(85, Format(v, QStringLiteral("###,###,##0.00")));
        // A code with no name in the table leaves its cell blank; the line is still written and
        // still counted in the total. The same holds for the user below.
        if (auto it = padroes_.find(rs.at(i, QStringLiteral("Codigo do Lancamento Padrao")).toInt()); it != padroes_.end())
            l.escreve(105, it->second, 19);
        if (auto it = usuarios_.find(rs.at(i, QStringLiteral("Codigo do Usuario")).toInt()); it != usuarios_.end())
            l.escreve(125, it->second, 12);
        r_.fonte(QStringLiteral("Sans Serif 17cpi"));
        r_.cabecalho(l);
        ++linhas_;
        total_ += v;
    }

    // Held by reference, as is the script: both must outlive the object. GeraRelatorio meets this
    // by creating it as a temporary and calling emite in the same expression.
    const SelecaoMovimentoCaixa& s_;
    kvt::shell::RoteiroTexto& r_;
    std::map<int, QString> padroes_, usuarios_;
    int linhas_ = 0;
    Currency total_;
};

}  // namespace

// The date fields and their buttons come from the base class; here the fields get this screen's
// object names, and the two shift lists and three filter lists are added under them. Shifts run
// from 1 to 4, the item's data being the shift number itself.
EmissaoMovimentoCaixa::EmissaoMovimentoCaixa(QWidget* parent)
    : RelatorioComDatas(kTelaMovimentoCaixa, QStringLiteral("Emissão do Movimento do Caixa"), true, parent)
{
    msk_data->setObjectName(QStringLiteral("txtDataEmissao"));
    msk_data_i->setObjectName(QStringLiteral("txtDataInicial"));
    msk_data_f->setObjectName(QStringLiteral("txtDataFinal"));
    cboPeriodoI = new QComboBox(frm_dados);
    cboPeriodoI->setObjectName(QStringLiteral("cboPeriodoI"));
    cboPeriodoF = new QComboBox(frm_dados);
    cboPeriodoF->setObjectName(QStringLiteral("cboPeriodoF"));
    for (int i = 1; i <= 4; ++i) {
        cboPeriodoI->addItem(QString::number(i), i);
        cboPeriodoF->addItem(QString::number(i), i);
    }
    cboTipoCaixa = listaMovimentoCaixa(frm_dados, "cboTipoCaixa", QStringLiteral("Todos os Caixas"),
                         QStringLiteral("SELECT Codigo, Nome FROM TipoMovimentoCaixa ORDER BY Nome, Codigo"));
    cboLancamentoPadrao = listaMovimentoCaixa(frm_dados, "cboLancamentoPadrao", QStringLiteral("Todos os Movimentos"),
                                QStringLiteral("SELECT Codigo, Nome FROM LancamentoPadrao WHERE Empresa = ? ORDER BY Nome, Codigo"),
                                {gEmpresa});
    cboUsuario = listaMovimentoCaixa(frm_dados, "cboUsuario", QStringLiteral("Todos os Usuarios"),
                       QStringLiteral("SELECT Codigo, Nome FROM Usuario ORDER BY Nome, Codigo"));
    linha(QStringLiteral("&Período inicial"), cboPeriodoI);
    linha(QStringLiteral("Período &final"), cboPeriodoF);
    linha(QStringLiteral("&Tipo de Caixa"), cboTipoCaixa);
    linha(QStringLiteral("&Tipo de Movimento"), cboLancamentoPadrao);
    linha(QStringLiteral("&Usuário"), cboUsuario);
    QWidget* ordem[] = {msk_data, msk_data_i, msk_data_f, cboPeriodoI, cboPeriodoF, cboTipoCaixa, cboLancamentoPadrao,
                        cboUsuario, cmd_visualizar};
    // Links each field to the next one, so the nine widgets give eight pairs; the bound i + 1
    // keeps the last pair inside the array.
    for (size_t i = 0; i + 1 < std::size(ordem); ++i) setTabOrder(ordem[i], ordem[i + 1]);
    const auto enter = EnterVaiPara;
    // The Enter key goes through the fields in the same sequence as the tab order above. A field
    // put in one of the two must be put in the other as well.
    eventos()
        .activate([this] { Form_Activate(); })
        .keyPress(msk_data, enter(msk_data_i))
        .keyPress(msk_data_i, enter(msk_data_f))
        .keyPress(msk_data_f, enter(cboPeriodoI))
        .keyPress(cboPeriodoI, [this](int& k) { cboPeriodoI_KeyPress(k); })
        .keyPress(cboPeriodoF, enter(cboTipoCaixa))
        .keyPress(cboTipoCaixa, enter(cboLancamentoPadrao))
        .keyPress(cboLancamentoPadrao, enter(cboUsuario))
        .keyPress(cboUsuario, enter(cmd_visualizar))
        .click(cmd_data, [this] { cmd_data_Click(); })
        .click(cmd_data_i, [this] { cmd_data_i_Click(); })
        .click(cmd_data_f, [this] { cmd_data_f_Click(); });
    CentralizaForm(this);
}

// Each activation is written to the audit, but the defaults are set only while the issue date is
// not valid. Coming back to the window therefore keeps what the user has typed. The defaults are
// the system date for the issue and the day before it for both ends of the range, with every list
// on its first item.
void EmissaoMovimentoCaixa::Form_Activate()
{
    GravaAuditoria(1, kTelaMovimentoCaixa, kvt::shell::AuditoriaAbertura);
    if (dataEmissao().isValid()) return;
    msk_data->setText(DataTexto(gDataDef));
    msk_data_i->setText(DataTexto(gDataDef.addDays(-1)));
    msk_data_f->setText(DataTexto(gDataDef.addDays(-1)));
    for (QComboBox* c : {cboPeriodoI, cboPeriodoF, cboTipoCaixa, cboLancamentoPadrao, cboUsuario}) c->setCurrentIndex(0);
    msk_data_i->setFocus();
}

void EmissaoMovimentoCaixa::cboPeriodoI_KeyPress(int& k)
{
    EnterCopiaLista(k, cboPeriodoI, cboPeriodoF);
}

void EmissaoMovimentoCaixa::cmd_data_Click() { Calendario(msk_data, msk_data_i, cboPeriodoI, QString()); }
void EmissaoMovimentoCaixa::cmd_data_i_Click() { Calendario(msk_data_i, msk_data_f, cboPeriodoI, QString()); }
void EmissaoMovimentoCaixa::cmd_data_f_Click() { Calendario(msk_data_f, cboPeriodoI, cboPeriodoI, QString()); }

bool EmissaoMovimentoCaixa::ValidaCampos()
{
    if (!ValidaDatas(QStringLiteral("Data final deve ser maior que a data inicial."))) return false;
    // Only this list is refused when nothing is selected. The cash type and the user in that state
    // pass and count as code 0, which means all of them.
    if (cboLancamentoPadrao->currentIndex() < 0) return Recusa(cboLancamentoPadrao, QStringLiteral("Selecione um grupo."));
    return true;
}

// Gives the cash type as its code, so "Tipo Cx:0" stands for all types, and the range as the text
// in the fields.
QString EmissaoMovimentoCaixa::TextoAuditoria(bool) const
{
    return QStringLiteral("Tipo Cx:") + QString::number(codigoDaLista(cboTipoCaixa)) + QStringLiteral(" Ref:") + msk_data_i->text() +
           QStringLiteral(" a ") + msk_data_f->text();
}

// Answers false when there is nothing to list, without calling EmiteRoteiro; otherwise the answer
// is that of EmiteRoteiro.
bool EmissaoMovimentoCaixa::GeraRelatorio(bool imprimir)
{
    SelecaoMovimentoCaixa s;
    s.emissao = dataEmissao();
    s.inicial = dataInicial();
    s.final = dataFinal();
    s.periodoI = cboPeriodoI->currentText();
    s.periodoF = cboPeriodoF->currentText();
    s.tipoCaixa = codigoDaLista(cboTipoCaixa);
    s.lancamento = codigoDaLista(cboLancamentoPadrao);
    s.usuario = codigoDaLista(cboUsuario);
    s.textoTipo = cboTipoCaixa->currentText();
    s.textoLancamento = cboLancamentoPadrao->currentText();
    s.textoUsuario = cboUsuario->currentText();

    QString sql = QStringLiteral("SELECT Data, [Numero do Documento], Periodo, Complemento, Valor, [Codigo do Usuario],"
                                 " [Codigo do Lancamento Padrao] FROM MovimentoCaixaPista WHERE Empresa = ?"
                                 " AND Data BETWEEN ? AND ? AND Periodo BETWEEN ? AND ?");
    // The values must follow the order of the question marks: company, the two dates, the two
    // shifts, then whatever the loop below adds. Both ranges include their ends, and a range of
    // shifts given backwards, such as 3 to 1, matches no row.
    kvt::db::Params p{gEmpresa, s.inicial, s.final, codigoDaLista(cboPeriodoI), codigoDaLista(cboPeriodoF)};
    // Condition and value are added together, which keeps marks and parameters in step. With cash
    // type 0, entry 7 and user 3, the text gains two conditions and the list grows from five
    // values to seven, 7 before 3.
    for (const auto& [coluna, valor] : {std::pair{QStringLiteral("[Tipo do Movimento]"), s.tipoCaixa},
                                        std::pair{QStringLiteral("[Codigo do Lancamento Padrao]"), s.lancamento},
                                        std::pair{QStringLiteral("[Codigo do Usuario]"), s.usuario}}) {
        if (valor <= 0) continue;
        sql += QStringLiteral(" AND ") + coluna + QStringLiteral(" = ?");
        p.push_back(valor);
    }
    sql += QStringLiteral(" ORDER BY Data, Periodo, [Numero do Documento], Complemento");
    const auto rs = gConexao->AbreRecordset(sql, p);
    if (rs.count() == 0) {
        // The wait notice is closed before the message is shown, so it does not stay up while the
        // user has a box to answer.
        FechaAguarde();
        kvt::ui::MsgBox(QStringLiteral("Não tem movimento nas condições informadas!"), kvt::ui::vbInformation,
                        QStringLiteral("Relatório não será impresso!"));
        return false;
    }
    // The callback captures the selection and the rows by reference; they are locals of this
    // method, so it must not be kept for use after the call returns.
    return EmiteRoteiro(imprimir, QStringLiteral("Relatório do Movimento de Caixa"), [&](kvt::shell::RoteiroTexto& r) {
        RelatorioMovimentoCaixa(s, r).emite(rs);
        return true;
    });
}

}  // namespace kvt::reports
