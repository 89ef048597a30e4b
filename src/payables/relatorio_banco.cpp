/*
 * Prints two fixed-width text reports: the movements of one bank account with a running balance,
 * and the company's chart of accounts. Each generator queries the database first and returns false
 * on an empty result, before EmiteRoteiro is called. Otherwise a lambda fills the script with
 * headings, rows, page breaks and a closing rule, reading the dates and the account back from the
 * widgets. Column numbers passed to LinhaModelo count from 1 and must agree with the rule strings,
 * so a column can be moved only by changing the rule, the row template and the heading together.
 */
#include "payables/relatorio_banco.h"

#include "platform/db/conexao.h"
#include "platform/format.h"
#include "platform/ui.h"
#include "records/cMovimentoBancario.h"
#include "shell/event_wiring.h"
#include "shell/kvt_auditoria.h"
#include "shell/kvt_datas.h"
#include "shell/kvt_dialogos.h"
#include "shell/kvt_impressao.h"
#include "shell/kvt_relatorio_texto.h"
#include "shell/kvt_rotinas_texto.h"
#include "shell/kvt_variaveis_globais.h"
#include "shell/varneto_calendario.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kvt::payables {

using kvt::shell::LinhaModelo;
using kvt::shell::RoteiroTexto;

namespace {

QString valorBanco(kvt::Currency v) { return Format(v, QStringLiteral("##,###,##0.00")); }

// The town over the word "CIDADE" and the emission date, after the report's title.
QString linhaTitulo(const QString& titulo, const QString& emissao)
{
    // 60 characters of title, cut if longer, and the 20 of the literal make an 80-column line. The
    // town ends at column 66, where the placeholder word ends, so a longer name grows to the left
    // into the title's padding. The date fills columns 69 to 78.
    return LinhaModelo(titulo.leftJustified(60, u' ', true) + QStringLiteral("CIDADE, __/__/____ |"))
        .direita(66, gCidadeEmpresa.trimmed())
        .escreve(69, emissao, 10);
}

// The pieces add up to 80 columns: the bar, 66 blanks, 7 for the page label and 6 for the tail.
// The label must stay 7 characters long, as both callers' labels are, or the number written at
// column 76 misses its three underscores.
QString linhaEmpresa(const QString& pagina, int numero)
{
    return LinhaModelo(u'|' + QString(66, u' ') + pagina + QStringLiteral(" ___ |"))
        .escreve(3, gNomeEmpresa, 40)
        .escreve(76, Format(numero, QStringLiteral("000")), 3);
}

const QString kReguaExtrato = QStringLiteral(
    "+------------+-----------------+-----------------+-----------------+---+-----------------------------------------------------+----------+");
// The stops are the inner plus signs of kReguaExtrato, which is 137 characters long.
const QString kModeloExtrato = kvt::shell::Moldura(137, {14, 32, 50, 68, 72, 126});

// True for Enter, which is consumed by zeroing the caller's key code; another key is left as it is
// and gives false.
bool enterPagar(int& keyAscii)
{
    if (keyAscii != kvt::shell::vbKeyReturn) return false;
    keyAscii = 0;
    return true;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Bank statement

lst_extrato_bancario::lst_extrato_bancario(QWidget* parent)
    : TelaRelatorioPagar({.nome = "lst_extrato_bancario",
                          .titulo = "Emissão do Extrato Bancário",
                          .rotuloEmissao = "Data de &emissão",
                          .rotuloInicial = "&Data inicial",
                          .rotuloFinal = "D&ata final",
                          .periodo = PoliticaRelatorioPagar::Periodo::DiaAnterior,
                          .finalIgual = false,
                          .relatorioTexto = true},
                         parent)
{
    dtcbo_conta = new QComboBox(this);
    dtcbo_conta->setObjectName(QStringLiteral("dtcbo_conta"));
    auto* linha = new QHBoxLayout;
    auto* rotulo = new QLabel(QStringLiteral("&Conta"), this);
    rotulo->setBuddy(dtcbo_conta);
    linha->addWidget(rotulo);
    linha->addWidget(dtcbo_conta, 1);
    // The base constructor has already built the date fields, so the account can be slotted in
    // above them at index 0 and chained before msk_data in the tab order.
    areaCampos()->insertLayout(0, linha);
    setTabOrder(dtcbo_conta, msk_data);
    eventos().keyPress(dtcbo_conta, [this](int& k) { dtcbo_conta_KeyPress(k); });
}

// The company's bank accounts and those shared by every company (Empresa 0); another company's
// accounts are not offered.
void lst_extrato_bancario::PrimeiraAtivacao()
{
    dtcbo_conta->clear();
    const auto rs = gConexao->AbreRecordset(
        QStringLiteral("SELECT Codigo, Nome FROM PortadorFinanceiro WHERE Empresa = ? OR Empresa = 0 ORDER BY Nome, Codigo"),
        {gEmpresa});
    // The name is what the user sees; the code travels as the item's data, and conta() reads it
    // from there.
    for (int i = 0; i < rs.count(); ++i) dtcbo_conta->addItem(rs.at(i, 1).toString(), rs.at(i, 0).toString());
    // Filling an empty combo box selects its first item, so the selection is removed and the user
    // has to pick an account.
    dtcbo_conta->setCurrentIndex(-1);
    dtcbo_conta->setFocus();
}

QString lst_extrato_bancario::conta() const
{
    return dtcbo_conta->currentIndex() >= 0 ? dtcbo_conta->currentData().toString() : QString();
}

// Enter moves on to the emission date only when LocalizarPortador succeeds for the chosen account;
// otherwise the message appears and the focus is not moved.
void lst_extrato_bancario::dtcbo_conta_KeyPress(int& keyAscii)
{
    if (!enterPagar(keyAscii)) return;
    cMovimentoBancario m;
    if (m.LocalizarPortador(gEmpresa, conta())) {
        msk_data->setFocus();
        return;
    }
    cmd_sair->setEnabled(true);
    kvt::ui::MsgBox(QStringLiteral("Não há registros nesta conta."), kvt::ui::vbInformation, QStringLiteral("Erro de Verificação!"));
}

// A movement whose history is missing from the register is still listed (its history blank), so
// the running balance meets the next statement's previous balance.
bool lst_extrato_bancario::GeraRelatorio(bool imprimir)
{
    // Both ends of the range are included. The order matters beyond presentation: the balance on
    // each row is accumulated by date and then by movement number.
    const auto rs = gConexao->AbreRecordset(
        QStringLiteral("SELECT m.Data, m.[Numero do Movimento], m.Valor, m.[Debito ou Credito], m.[Numero do Documento],"
                       " m.[Codigo do Historico], m.Complemento, h.Nome AS NomeHistorico"
                       " FROM MovimentoBancario m LEFT JOIN HistoricoPadrao h ON h.Codigo = m.[Codigo do Historico]"
                       " WHERE m.Empresa = ? AND m.[Codigo do Portador] = ? AND m.Data >= ? AND m.Data <= ?"
                       " ORDER BY m.Data, m.[Numero do Movimento]"),
        {gEmpresa, conta(), inicial(), final_()});
    if (rs.count() == 0) return false;
    return EmiteRoteiro(imprimir, QStringLiteral("Relatório do Extrato Bancário"), [&](RoteiroTexto& r) {
        kvt::Currency saldo, creditos, debitos;
        // The lines under the page's number stay the same on every page.
        const QString fixas[] = {
            linhaTitulo(QStringLiteral("| EMISSAO DO EXTRATO BANCARIO"), msk_data->text()),
            LinhaModelo(QStringLiteral("| Referente a.: __/__/____ a __/__/____").leftJustified(79) + u'|')
                .escreve(17, msk_data_i->text(), 10)
                .escreve(30, msk_data_f->text(), 10),
            LinhaModelo(QStringLiteral("| Conta:           -").leftJustified(79) + u'|')
                .escreve(10, conta(), 10)
                .escreve(22, dtcbo_conta->currentText(), 40)};
        auto cabecalho = [&] {
            r.cabecalho(kvt::shell::Regua(80));
            r.cabecalho(linhaEmpresa(QStringLiteral("Página,"), r.pagina()));
            for (const QString& l : fixas) r.cabecalho(l);
            r.fonte(QStringLiteral("Sans Serif 17cpi"));
            r.negrito(false);
            r.cabecalho(kReguaExtrato);
            r.cabecalho(QStringLiteral("|DATA DO MOV.|     CRÉDITO     |     DÉBITO      |      SALDO      |COD|HISTÓRICO / COMPLEMENTO                              |N.DOCUMENT|"));
            r.cabecalho(kReguaExtrato);
        };
        // 72 characters of rule, 64 dashes and the last plus sign give the same 137 columns as the
        // other rules.
        const QString fechoPagina = kvt::shell::ComBanner(
            QStringLiteral("+------------+-----------------+-----------------+-----------------+---+") + QString(64, u'-') + u'+', 76);
        // A page's movement lines go to the script together, before whatever follows them.
        QStringList linhas;
        auto gravaLinhas = [&] {
            if (linhas.isEmpty()) return;
            r.imprime(linhas);
            linhas.clear();
        };
        for (int i = 0; i < rs.count(); ++i) {
            // Runs at the first movement, while no page has been started. The balance before the
            // initial date seeds saldo, so the rows continue from it; it enters neither creditos
            // nor debitos.
            if (r.pagina() == 0) {
                r.iniciaPagina();
                cabecalho();
                cMovimentoBancario m;
                saldo = m.BuscaSaldoAnterior(gEmpresa, conta(), inicial());
                r.imprime(LinhaModelo(kModeloExtrato).direita(66, valorBanco(saldo)).escreve(73, QStringLiteral("SALDO ANTERIOR")));
            }
            // Rows waiting in the buffer are not yet counted by the script, so both numbers are
            // added. The buffer has to be flushed before the closing rule and the break, or its
            // rows would land on the next page.
            if (r.linhas() + linhas.size() > 56) {
                gravaLinhas();
                r.cabecalho(fechoPagina);
                r.quebraPagina();
                cabecalho();
            }
            const kvt::Currency valor = rs.at(i, 2).toCurrency();
            LinhaModelo l(kModeloExtrato);
            l.escreve(3, DataListagem(rs.at(i, 0).toDate()), 10);
            // Only "C" is a credit; another mark, an empty one included, is taken as a debit. From
            // a previous balance of 1.000,00, a credit of 200,00 prints 1.200,00 and a debit of
            // 50,00 after it prints 1.150,00.
            if (rs.at(i, 3).toString() == u"C") {
                l.direita(30, valorBanco(valor));
                creditos += valor;
                saldo += valor;
            } else {
                l.direita(48, valorBanco(valor));
                debitos += valor;
                saldo -= valor;
            }
            l.direita(66, valorBanco(saldo));
            l.direita(71, Format(rs.at(i, 5).toInt(), QStringLiteral("###")));
            // History name and complement share one cell of at most 51 characters from column 73,
            // so a long complement is cut before the bar at column 126.
            l.escreve(73, rs.at(i, 7).toString().trimmed() + u' ' + rs.at(i, 6).toString(), 51);
            l.escreve(127, rs.at(i, 4).toString(), 10);
            linhas.append(l.texto());
        }
        // The last page's rows are still in the buffer and must come out before the total.
        gravaLinhas();
        r.cabecalho(kReguaExtrato);
        // The balance shown here is the closing one, previous balance plus credits minus debits,
        // so it differs from the two totals beside it whenever the previous balance is not zero.
        // The bars at columns 72 and 126 are left out, and 68 + 68 + 1 still gives 137.
        r.cabecalho(LinhaModelo(QStringLiteral("|            |                 |                 |                 |") + QString(68, u' ') + u'|')
                        .escreve(4, QStringLiteral("*** TOTAL "), 10)
                        .direita(30, valorBanco(creditos))
                        .direita(48, valorBanco(debitos))
                        .direita(66, valorBanco(saldo)));
        r.cabecalho(kvt::shell::ComBanner(
            QStringLiteral("+------------+-----------------+-----------------+-----------------+") + QString(68, u'-') + u'+', 72));
        r.fonte(QStringLiteral("Draft 10cpi"));
        r.cabecalho(QStringLiteral("  "));
        return true;
    });
}

// ---------------------------------------------------------------------------------------------
// Chart of accounts

emissao_plano_conta::emissao_plano_conta(QWidget* parent) : TelaRelatorio(QStringLiteral("emissao_plano_conta"), parent)
{
    setWindowTitle(QStringLiteral("Emissão do Plano de Contas"));
    // Form_Activate writes the opening audit entry itself, so the base class is told not to.
    setAuditoriaAbertura(false);
    msk_data = kvt::shell::CampoData(this, "msk_data");
    cmd_data = kvt::shell::Botao(this, "cmd_data", QStringLiteral("..."), QStringLiteral("Selecione a data pelo calendário."));
    auto* g = new QGridLayout;
    auto* rotulo = new QLabel(QStringLiteral("&Data de Emissão"), this);
    rotulo->setBuddy(msk_data);
    g->addWidget(rotulo, 0, 0);
    g->addWidget(msk_data, 0, 1);
    g->addWidget(cmd_data, 0, 2);
    g->setColumnStretch(3, 1);
    areaCampos()->addLayout(g);
    eventos()
        .activate([this] { Form_Activate(); })
        .keyPress(msk_data, [this](int& k) { msk_data_KeyPress(k); })
        .click(cmd_data, [this] { cmd_data_Click(); });
    CentralizaForm(this);
}

// Writes the audit entry at each activation, but fills the date only while the field holds no
// valid one. A date already entered therefore survives a return to the window, and the focus is
// left alone in that case.
void emissao_plano_conta::Form_Activate()
{
    GravaAuditoria(1, nomeTela(), kvt::shell::AuditoriaAbertura);
    if (kvt::shell::DataDoCampo(msk_data).isValid()) return;
    msk_data->setText(gDataDef.toString(QStringLiteral("dd/MM/yyyy")));
    cmd_imprimir->setFocus();
}

void emissao_plano_conta::msk_data_KeyPress(int& keyAscii)
{
    if (enterPagar(keyAscii)) cmd_visualizar->setFocus();
}

void emissao_plano_conta::cmd_data_Click()
{
    kvt::shell::CalendarioDaCaixa(msk_data, nullptr, nullptr, QStringLiteral(" "));
    cmd_visualizar->setFocus();
}

// The date appears only in the heading and selects no accounts, so being a valid date is all that
// is asked of it.
bool emissao_plano_conta::ValidaCampos()
{
    if (kvt::shell::DataDoCampo(msk_data).isValid()) return true;
    kvt::ui::MsgBox(QStringLiteral("Informe a data de emissão."), kvt::ui::vbInformation, QStringLiteral("Atenção!"));
    msk_data->setFocus();
    return false;
}


// Accounts grouped by the first five characters of their code; after each group, while the
// highest code printed so far has nine digits, the code that follows it with a blank name line.
bool emissao_plano_conta::GeraRelatorio(bool imprimir)
{
    // Within a group the rows follow type and name, not code, which is why the highest code has to
    // be tracked separately in maior.
    const auto rs = gConexao->AbreRecordset(
        QStringLiteral("SELECT Codigo, Nome, [Conta Reduzida] FROM Plano_Conta WHERE Empresa = ?"
                       " ORDER BY [Codigo do Grupo], [Tipo da Conta] DESC, Nome, Codigo"),
        {gEmpresa});
    if (rs.count() == 0) return false;
    return EmiteRoteiro(imprimir, QStringLiteral("Relatório do Plano de Contas"), [&](RoteiroTexto& r) {
        const QString modelo = QStringLiteral("|               |         |") + QString(52, u' ') + u'|';
        const QString regua = QStringLiteral("+---------------+---------+") + QString(52, u'-') + u'+';
        // prefixo belongs to the previous row; maior is kept across groups and is not reset when
        // the prefix changes.
        QString prefixo, maior;
        auto cabecalho = [&] {
            r.diretiva(QStringLiteral("@@Printer.Print \" \""));
            r.fonte(QStringLiteral("Draft 10cpi"));
            r.diretiva(QStringLiteral("@@Printer.CurrentY = 0"));
            r.cabecalho(kvt::shell::Regua(80));
            r.negrito(true);
            r.cabecalho(linhaEmpresa(QStringLiteral("Página:"), r.pagina()));
            r.negrito(false);
            r.cabecalho(linhaTitulo(QStringLiteral("| PLANO DE CONTAS"), msk_data->text()));
            r.fonte(QStringLiteral("Draft 10cpi"));
            r.cabecalho(regua);
            r.cabecalho(QStringLiteral("| CÓDIGO  CONTA |  REDUZ. | DISCRIMINAÇÃO DA CONTA                             |"));
            r.cabecalho(regua);
        };
        // With 110100012 as the highest code, the line shows 110100013 beside 40 underscores. A
        // highest code of another length, or none yet, prints nothing.
        auto proximoCodigo = [&] {
            if (maior.size() != 9) return;
            r.imprime(LinhaModelo(modelo)
                          .escreve(3, FormataPlanoConta(QString::number(maior.toLongLong() + 1)), 13)
                          .escreve(29, QString(40, u'_'), 40));
        };
        for (int i = 0; i < rs.count(); ++i) {
            if (r.pagina() == 0) {
                r.iniciaPagina();
                cabecalho();
            }
            const QString codigo = rs.at(i, 0).toString();
            // The group is closed before the page test, so its next code and blank row follow its
            // own accounts even when the page then breaks. On the first row maior is still empty
            // and proximoCodigo prints nothing.
            if (codigo.left(5) != prefixo && r.linhas() > 0) {
                proximoCodigo();
                r.imprime(modelo);
            }
            // Tested only before an account row. The lines just added at a group's end can carry
            // the count past 60, hence a comparison with >= and not with equality.
            if (r.linhas() >= 60) {
                r.cabecalho(kvt::shell::ComBanner(regua, 31));
                r.quebraPagina();
                cabecalho();
            }
            prefixo = codigo.left(5);
            LinhaModelo l(modelo);
            l.escreve(3, FormataPlanoConta(codigo), 13);
            // A reduced code of zero or less leaves its cell blank.
            if (rs.at(i, 2).toInt() > 0) l.direita(24, Format(rs.at(i, 2).toInt(), QStringLiteral("##,##0")));
            l.escreve(29, rs.at(i, 1).toString(), 40);
            r.imprime(l.texto());
            // The comparison is of text: 110100012 ranks above its own prefix 11010, but a code
            // starting with 2 ranks above both, whatever its length.
            if (codigo > maior) maior = codigo;
        }
        // No row follows the last group to trigger its next code, so it is printed here.
        proximoCodigo();
        r.cabecalho(kvt::shell::ComBanner(QStringLiteral("+---------------+") + QString(62, u'-') + u'+', 21));
        r.fonte(QStringLiteral("Draft 10cpi"));
        r.cabecalho(QStringLiteral(" "));
        return true;
    });
}

}  // namespace kvt::payables
