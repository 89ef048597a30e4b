/*
 * Prints three lists of returned cheques as fixed-width text scripts. ListaDevolvidos serves two
 * of them with one layout, baixa_ choosing between the tables Movimento_Cheque_Devolvido and
 * Baixa_Cheque_Devolvido; the third list has its own query, columns and total. In both designs the
 * constructor builds the filters, Padroes fills them, ValidaCampos checks them, and GeraRelatorio
 * runs the query, writes the lines while adding up the total and hands the script to mostra.
 * Result columns are read by position, so the SELECT lists and the rs.at indexes have to change
 * together.
 */
#include "cheques/lst_cheque_devolvido.h"

#include "platform/db/conexao.h"
#include "platform/format.h"
#include "shell/event_wiring.h"
#include "shell/kvt_dialogos.h"
#include "shell/kvt_variaveis_globais.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

namespace kvt::cheques {

using kvt::shell::LinhaModelo;
using kvt::shell::RoteiroTexto;

namespace {

// At 17 characters an inch a 137-column line takes about 8.06 inches, close to the 8 inches of an
// 80-column line at 10 an inch, so both widths fit the same paper.
const QString kFonteDevolvidos = QStringLiteral("Sans Serif 17cpi");

QString Data(const QDate& d) { return Format(d, QStringLiteral("dd/mm/yyyy")); }

}  // namespace

// The screen name doubles as the switch between the two lists: baixa_ is true just for the literal
// compared here, so renaming that screen in the derived constructor without this line would turn
// the settlement list into the other one. baixa_ is set before the body, which reads it to decide
// on the receiver field.
ListaDevolvidos::ListaDevolvidos(const QString& nomeTela, const QString& titulo, QWidget* parent)
    : ListaCheques(nomeTela, titulo, parent), baixa_(nomeTela == QStringLiteral("lst_baixa_cheque_devolvido"))
{
    cboSituacao = new QComboBox(frm_dados);
    cboSituacao->setObjectName(QStringLiteral("cboSituacao"));
    // Carries code 0, which GeraRelatorio reads as no filter. It is added before the registered
    // situations so that it holds index 0, the one Padroes selects.
    cboSituacao->addItem(QStringLiteral("Todas as Situações"), 0);
    const auto rs = gConexao->AbreRecordset(QStringLiteral("SELECT Nome, Codigo FROM Situacao_Cheque_Devolvido ORDER BY Nome"));
    for (int r = 0; r < rs.count(); ++r) cboSituacao->addItem(rs.at(r, 0).toString(), rs.at(r, 1).toInt());
    linha(QStringLiteral("Sit&uação"), cboSituacao);
    chk_detalhado = new QCheckBox(QStringLiteral("De&talhado"), frm_dados);
    chk_detalhado->setObjectName(QStringLiteral("chk_detalhado"));
    linha(QString(), chk_detalhado);
    // The receiver field is created for the settlement list alone and stays null in the other, so
    // code that uses txt_recebido_por_ has to test baixa_ first, as GeraRelatorio does.
    if (baixa_) {
        txt_recebido_por_ = kvt::shell::Campo(frm_dados, "txt_recebido_por");
        linha(QStringLiteral("&Recebido por"), txt_recebido_por_);
        ligaDatas(txt_recebido_por_, cmd_visualizar);
        ordemDoEnter({{txt_recebido_por_, cmd_visualizar}});
        eventos().lostFocus(txt_recebido_por_, [this] { txt_recebido_por_->selectAll(); });
    } else {
        ligaDatas(cmd_visualizar);
    }
    ordemDoEnter({{cboSituacao, cmd_visualizar}});
    // Selects the first five characters, the day and month of a dd/mm/yyyy date, so that typing
    // replaces them and leaves the year.
    for (QLineEdit* d : {msk_data_i, msk_data_f}) eventos().gotFocus(d, [d] { d->setSelection(0, 5); });
}

void ListaDevolvidos::Padroes()
{
    msk_data->setText(kvt::shell::DataTexto(gDataDef));
    msk_data_i->setText(kvt::shell::DataTexto(gDataDef.addDays(-1)));
    msk_data_f->setText(kvt::shell::DataTexto(gDataDef.addDays(-1)));
    cboSituacao->setCurrentIndex(0);
    msk_data_i->setFocus();
}

bool ListaDevolvidos::ValidaCampos() { return ValidaDatas(QStringLiteral("Data final deve ser maior que a data inicial.")); }

// Builds the SQL and its parameters side by side, writes the script row by row and returns false
// when there is nothing to show. Columns 0 to 13 are the same in both lists; 14 to 18, the
// receiver, the payment day and three paid amounts, exist in the settlement query alone and are
// read under baixa_.
bool ListaDevolvidos::GeraRelatorio(bool imprimir)
{
    // The registers are joined outer: a cheque whose bank or situation row is gone is still listed.
    QString sql = QStringLiteral(
        "SELECT m.[Data de Digitacao], m.[Data de Emissao], m.[Numero da Conta], m.[Numero do Cheque], m.Periodo,"
        " m.[Tipo do Movimento], m.Valor, m.[Data do Vencimento], m.Emitente, m.[Data da Devolucao],"
        " m.[Motivo da Devolucao], m.[Ordem da Digitacao], b.Nome AS NomeBanco, s.Nome AS NomeSituacao");
    if (baixa_)
        sql += QStringLiteral(", m.[Recebido Por], m.[Data do Pagamento], m.[Valor Pago Dinheiro], m.[Valor Pago Cheque a Vista],"
                              " m.[Valor Pago Cheque a Prazo] FROM Baixa_Cheque_Devolvido m");
    else
        sql += QStringLiteral(" FROM Movimento_Cheque_Devolvido m");
    sql += QStringLiteral(" LEFT JOIN Bancos b ON b.Codigo = m.[Codigo do Banco]"
                          " LEFT JOIN Situacao_Cheque_Devolvido s ON s.Codigo = m.Situacao WHERE m.Empresa = ?");
    sql += baixa_ ? QStringLiteral(" AND m.[Data do Pagamento] >= ? AND m.[Data do Pagamento] <= ?")
                  : QStringLiteral(" AND m.[Data de Digitacao] >= ? AND m.[Data de Digitacao] <= ?");
    // The values must follow the order of the question marks: company, first day, last day, then
    // the situation and the receiver, which are appended together with their own conditions.
    kvt::db::Params p{gEmpresa, dataInicial(), dataFinal()};
    const int situacao = cboSituacao->currentData().toInt();
    if (situacao > 0) {
        sql += QStringLiteral(" AND m.Situacao = ?");
        p.push_back(situacao);
    }
    // The receiver is compared for equality after trimming, not as a part of the name; a blank
    // field leaves the condition out.
    const QString recebido = baixa_ ? txt_recebido_por_->text().trimmed() : QString();
    if (!recebido.isEmpty()) {
        sql += QStringLiteral(" AND m.[Recebido Por] = ?");
        p.push_back(recebido);
    }
    // COALESCE turns the missing name of an unregistered bank into an empty text, which puts those
    // cheques together ahead of the named banks.
    sql += baixa_ ? QStringLiteral(" ORDER BY COALESCE(b.Nome, ''), m.[Data do Pagamento], m.[Data da Devolucao], m.[Ordem da Digitacao]")
                  : QStringLiteral(" ORDER BY m.Emitente, m.[Data de Emissao], m.[Ordem da Digitacao]");
    const auto rs = gConexao->AbreRecordset(sql, p);
    if (rs.failed() || rs.count() == 0) return false;

    const bool detalhado = chk_detalhado->isChecked();
    RoteiroTexto r;
    auto cabecalho = [&] {
        CaixaTitulo(r);
        r.cabecalho(LinhaModelo(kvt::shell::Moldura(80))
                        .escreve(1, baixa_ ? QStringLiteral("| RELAÇÃO DA BAIXA DE CHEQUES DEVOLVIDOS")
                                           : QStringLiteral("| RELAÇÃO DOS CHEQUES DEVOLVIDOS"))
                        .direita(66, gCidadeEmpresa.trimmed())
                        .escreve(67, QStringLiteral(","))
                        .escreve(69, msk_data->text(), 10));
        r.cabecalho(LinhaModelo(kvt::shell::Moldura(80))
                        .escreve(1, QStringLiteral("| Referente a.: "))
                        .escreve(17, msk_data_i->text(), 10)
                        .escreve(27, QStringLiteral(" a "))
                        .escreve(30, msk_data_f->text(), 10));
        r.cabecalho(LinhaModelo(kvt::shell::Moldura(80))
                        .escreve(1, QStringLiteral("| Situacao....: "))
                        .escreve(17, cboSituacao->currentText(), 30));
        r.fonte(kFonteDevolvidos);
        r.negrito(false);
        r.cabecalho(ReguaCheque());
        if (baixa_) {
            r.cabecalho(QStringLiteral("|DATA EMISSAO|PERIODO|N. DA CONTA| N.CHEQUE |PRAZO|  VALOR  PAGO  | VENCIMENTO |"
                                       " NOME DO EMITENTE                         |DT. PAGAMENTO|"));
            if (detalhado) {
                r.cabecalho(QStringLiteral("|                                |          |     |VALOR DO CHEQUE|            |"
                                           " RECEBIDO POR                             |DT. DEVOLUCAO|"));
                r.cabecalho(QStringLiteral("| BANCO                          | SITUACAO                       | TIPO  MOV. |"
                                           " MOTIVO DA DEVOLUCAO                      |DT. DIGITACAO|"));
            }
        } else {
            r.cabecalho(QStringLiteral("|DATA EMISSAO|PERIODO|N. DA CONTA| N.CHEQUE |PRAZO|VALOR DO CHEQUE| VENCIMENTO |"
                                       " NOME DO EMITENTE                         |DT. DEVOLUCAO|"));
            if (detalhado)
                r.cabecalho(QStringLiteral("| BANCO                          | SITUACAO                       | TIPO MOV.  |"
                                           " MOTIVO DA DEVOLUCAO                      |DT. DIGITACAO|"));
        }
        r.cabecalho(ReguaCheque());
    };
    TotaisCheque total;
    for (int i = 0; i < rs.count(); ++i) {
        if (i == 0) cabecalho();
        // The page is checked before a cheque starts, not inside it, so the up to four lines of a
        // detailed cheque (main line, amount and receiver, bank and reason, rule) stay on one
        // page.
        if (r.linhas() > 56) {
            r.cabecalho(ReguaCheque());
            r.diretiva(QStringLiteral("@@Printer.NewPage"));
            cabecalho();
        }
        const QDate emissao = rs.at(i, 1).toDate();
        const QDate vencimento = rs.at(i, 7).toDate();
        const kvt::Currency valor = rs.at(i, 6).toCurrency();
        // A settled cheque counts by what was paid: 100.00 in cash, 50.00 in at-sight cheques and
        // 30.00 in term cheques give 180.00. This amount, not the face value, goes into the main
        // line and the total; the face value appears in the detail line.
        const kvt::Currency pago = baixa_ ? rs.at(i, 16).toCurrency() + rs.at(i, 17).toCurrency() + rs.at(i, 18).toCurrency()
                                          : valor;
        const int prazo = PrazoCheque(emissao, vencimento);
        r.fonte(kFonteDevolvidos);
        r.imprime(LinhaCheque(emissao, rs.at(i, 4).toString(), rs.at(i, 2).toString(), rs.at(i, 3).toString(), prazo, pago,
                              vencimento, rs.at(i, 8).toString())
                      .escreve(125, Data(baixa_ ? rs.at(i, 15).toDate() : rs.at(i, 9).toDate())));
        if (detalhado) {
            if (baixa_)
                r.imprime(LinhaModelo(kvt::shell::Moldura(137, {34, 45, 51, 67, 80, 123}))
                              .direita(65, Format(valor, QStringLiteral("###,###,##0.00")))
                              .escreve(82, rs.at(i, 14).toString(), 40)
                              .escreve(125, Data(rs.at(i, 9).toDate())));
            // The bank's name is kept to its cell so the frame stays whole.
            r.imprime(LinhaModelo(kvt::shell::Moldura(137, {34, 67, 80, 123}))
                          .escreve(3, rs.at(i, 12).toString(), 31)
                          .escreve(36, rs.at(i, 13).toString(), 30)
                          .escreve(73, rs.at(i, 5).toString().trimmed(), 1)
                          .escreve(82, rs.at(i, 10).toString(), 20)
                          .escreve(125, Data(rs.at(i, 0).toDate())));
            r.imprime(ReguaCheque());
        }
        total.soma(pago, prazo);
    }
    // Rows that add up to zero or less count as nothing to print; the script built so far is
    // dropped with r.
    if (!(total.valor > kvt::Currency{})) return false;
    BlocoTotalCheque(r, total, !detalhado);
    r.mostra(baixa_ ? QStringLiteral("Relatório de Baixa de Cheque Devolvido") : QStringLiteral("Relatório de Cheque Devolvido"),
             imprimir);
    return true;
}

lst_cheque_devolvido::lst_cheque_devolvido(QWidget* parent)
    : ListaDevolvidos(QStringLiteral("lst_cheque_devolvido"), QStringLiteral("Emissão de Cheque Devolvido"), parent)
{
}

// The public pointer is an alias of the field the base constructor has just created; bases are
// built before members, so it is already set here.
lst_baixa_cheque_devolvido::lst_baixa_cheque_devolvido(QWidget* parent)
    : ListaDevolvidos(QStringLiteral("lst_baixa_cheque_devolvido"), QStringLiteral("Emissão da Baixa de Cheque Devolvido"), parent),
      txt_recebido_por(txt_recebido_por_)
{
}

// --- discounted

lst_baixa_cheque_devolvido_descontado::lst_baixa_cheque_devolvido_descontado(QWidget* parent)
    : ListaCheques(QStringLiteral("lst_baixa_cheque_devolvido_descontado"),
                   QStringLiteral("Emissão da Baixa dos Cheques Devolvidos Descontados"), parent)
{
    // The item codes, not the captions, reach GeraRelatorio: 1 asks for the inactive ones, 2 for
    // the others, 3 for both. Nothing is selected until Padroes picks index 2, which holds code 3.
    cbo_inativo = new QComboBox(frm_dados);
    cbo_inativo->setObjectName(QStringLiteral("cbo_inativo"));
    cbo_inativo->addItem(QStringLiteral("Sim"), 1);
    cbo_inativo->addItem(QStringLiteral("Não"), 2);
    cbo_inativo->addItem(QStringLiteral("Geral"), 3);
    cbo_inativo->setCurrentIndex(-1);
    linha(QStringLiteral("I&mprimir inativos"), cbo_inativo);
    ligaDatas(cbo_inativo);
    ordemDoEnter({{cbo_inativo, cmd_imprimir}});
    abreAoFocar({cbo_inativo});
    for (QLineEdit* d : {msk_data_i, msk_data_f}) eventos().gotFocus(d, [d] { d->setSelection(0, 2); });
}

void lst_baixa_cheque_devolvido_descontado::Padroes()
{
    msk_data->setText(kvt::shell::DataTexto(gDataDef));
    msk_data_i->setText(kvt::shell::DataTexto(gDataDef.addDays(-1)));
    msk_data_f->setText(kvt::shell::DataTexto(gDataDef.addDays(-1)));
    cbo_inativo->setCurrentIndex(2);
    // The range spans the company's discounted cheques.
    const auto rs = gConexao->AbreRecordset(QStringLiteral("SELECT MIN([Data do Pagamento]), MAX([Data do Pagamento])"
                                                           " FROM Baixa_Cheque_Devolvido_Descontado WHERE Empresa = ?"),
                                            {gEmpresa});
    // MIN and MAX without GROUP BY return one row even when no cheque matches, with nulls in it.
    // The date test is therefore what keeps the default days for a company without settled
    // cheques.
    if (!rs.failed() && rs.count() == 1 && rs.at(0, 0).toDate().isValid()) {
        msk_data_i->setText(kvt::shell::DataTexto(rs.at(0, 0).toDate()));
        msk_data_f->setText(kvt::shell::DataTexto(rs.at(0, 1).toDate()));
    }
    cmd_imprimir->setFocus();
}

bool lst_baixa_cheque_devolvido_descontado::ValidaCampos()
{
    if (!ValidaDatas(QStringLiteral("Data final deve ser maior que a data inicial."))) return false;
    if (cbo_inativo->currentIndex() < 0) return Recusa(cbo_inativo, QStringLiteral("Escolha o tipo de impressão."));
    return true;
}

// Lists the company's discounted cheques by payment day, then bank, agency and number. The left
// join keeps a cheque whose employee is no longer registered; the name comes back null and is
// replaced by a fixed text below.
bool lst_baixa_cheque_devolvido_descontado::GeraRelatorio(bool imprimir)
{
    QString sql = QStringLiteral(
        "SELECT d.[Numero do Banco], d.[Numero da Agencia], d.[Numero do Cheque], d.Valor, d.Emitente,"
        " d.[Codigo do Funcionario], f.Nome, d.[Data da Entrega], d.[Data do Pagamento], d.Motivo, d.Inativo"
        " FROM Baixa_Cheque_Devolvido_Descontado d"
        " LEFT JOIN Funcionario f ON f.Empresa = d.Empresa AND f.Codigo = d.[Codigo do Funcionario]"
        " WHERE d.Empresa = ? AND d.[Data do Pagamento] >= ? AND d.[Data do Pagamento] <= ?");
    kvt::db::Params p{gEmpresa, dataInicial(), dataFinal()};
    const int escolha = cbo_inativo->currentData().toInt();
    // Choice 1 becomes Inativo = 1 and choice 2 becomes Inativo = 0; choice 3 adds no condition.
    if (escolha == 1 || escolha == 2) {
        sql += QStringLiteral(" AND d.Inativo = ?");
        p.push_back(escolha == 1 ? 1 : 0);
    }
    sql += QStringLiteral(" ORDER BY d.[Data do Pagamento], d.[Numero do Banco], d.[Numero da Agencia], d.[Numero do Cheque]");
    const auto rs = gConexao->AbreRecordset(sql, p);
    if (rs.failed() || rs.count() == 0) return false;

    // Columns of the inner vertical bars, shared by the rules and the rows. The heading text is
    // written by hand and has to agree: |BANCO| has its second bar at column 7, the first number
    // here.
    const std::initializer_list<int> colunas{7, 14, 21, 34, 73, 77, 100, 111, 122, 135};
    const QString regua = kvt::shell::Regua(137, colunas);
    RoteiroTexto r;
    auto cabecalho = [&] {
        CaixaTitulo(r, true, 137);
        r.cabecalho(LinhaModelo(QStringLiteral("| RELAÇÃO DA BAIXA DOS CHEQUES DEVOLVIDOS DESCONTADOS      Vudezov,            |"))
                        .escreve(69, msk_data->text(), 10)
                        .texto()
                        .leftJustified(137));
        // Moldura(80) gives 80 characters while the title box is 137 wide, so the line is padded
        // with blanks to the full width.
        r.cabecalho(LinhaModelo(kvt::shell::Moldura(80))
                        .escreve(1, QStringLiteral("| Referente a.: "))
                        .escreve(17, msk_data_i->text(), 10)
                        .escreve(27, QStringLiteral(" a "))
                        .escreve(30, msk_data_f->text(), 10)
                        .texto()
                        .leftJustified(137));
        r.fonte(kFonteDevolvidos);
        r.negrito(false);
        r.cabecalho(regua);
        r.cabecalho(QStringLiteral("|BANCO| AGEN.|N. CH.| VALOR  CH. |NOME DO EMITENTE                      |COD| NOME DO FUNCIONÁRIO  |"
                                   "  ENTREGA | PAGAMENTO|MOTIVO      |*|"));
        r.cabecalho(regua);
    };
    kvt::Currency total;
    for (int i = 0; i < rs.count(); ++i) {
        if (i == 0) cabecalho();
        if (r.linhas() > 56) {
            r.cabecalho(regua);
            r.diretiva(QStringLiteral("@@Printer.NewPage"));
            cabecalho();
        }
        const kvt::Currency valor = rs.at(i, 3).toCurrency();
        const QString funcionario = rs.at(i, 6).isNull() ? QStringLiteral("** Não Cadastrado **") : rs.at(i, 6).toString();
        r.fonte(kFonteDevolvidos);
        r.imprime(LinhaModelo(kvt::shell::Moldura(137, colunas))
                      .direita(5, Format(rs.at(i, 0).toInt(), QStringLiteral("###")))
                      .direita(12, Format(rs.at(i, 1).toString().trimmed().toLongLong(), QStringLiteral("####")))
                      .direita(20, Format(rs.at(i, 2).toString().trimmed().toLongLong(), QStringLiteral("######")))
                      .direita(32, Format(valor, QStringLiteral("###,##0.00")))
                      .escreve(35, rs.at(i, 4).toString(), 38)
                      .direita(76, Format(rs.at(i, 5).toInt(), QStringLiteral("###")))
                      .escreve(78, funcionario, 22)
                      .escreve(101, Data(rs.at(i, 7).toDate()))
                      .escreve(112, Data(rs.at(i, 8).toDate()))
                      .escreve(123, rs.at(i, 9).toString(), 12)
                      .escreve(136, rs.at(i, 10).toBool() ? QStringLiteral("I") : QStringLiteral("A")));
        total += valor;
    }
    if (!(total > kvt::Currency{})) return false;
    r.fonte(kFonteDevolvidos);
    r.cabecalho(regua);
    r.negrito(true);
    // The total reuses bars 21 and 34 of the table, so the amount falls under the value column;
    // the other bars are left out and the closing rule below carries the same two.
    r.cabecalho(LinhaModelo(kvt::shell::Moldura(137, {21, 34}))
                    .escreve(11, QStringLiteral("*** TOTAL"))
                    .direita(32, Format(total, QStringLiteral("###,##0.00"))));
    r.negrito(false);
    r.cabecalho(kvt::shell::Regua(137, {21, 34}));
    r.fonte(QStringLiteral("Draft 10cpi"));
    r.cabecalho(QStringLiteral("  "));
    r.mostra(QStringLiteral("Relatório dos Cheques Devolvido Descontado"), imprimir);
    return true;
}

}  // namespace kvt::cheques
