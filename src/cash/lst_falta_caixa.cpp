/*
 * Asks for dates, shifts, a movement type and an employee, then prints the matching rows of
 * Movimento_Falta_Caixa. The employee decides the shape of the report: code 0 gives one summed row
 * per employee, another code lists that employee's movements and ends with a declaration to sign.
 * The code field and the employee list stand for the same choice and are brought into step as the
 * focus leaves either one. GeraRelatorio reads the fields directly, so it needs ValidaCampos to
 * have accepted them first.
 */
#include "cash/lst_falta_caixa.h"

#include "cash/entrada_caixa.h"

#include "common/periodo_folha.h"
#include "platform/db/conexao.h"
#include "platform/format.h"
#include "platform/ui.h"
#include "records/cFuncionario.h"
#include "shell/event_wiring.h"
#include "shell/kvt_auditoria.h"
#include "shell/kvt_datas.h"
#include "shell/kvt_dialogos.h"
#include "shell/kvt_impressao.h"
#include "shell/kvt_relatorio_texto.h"
#include "shell/kvt_rotinas_sql.h"
#include "shell/kvt_variaveis_globais.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

#include <cmath>

namespace kvt::cash {

using kvt::shell::LinhaModelo;
namespace ui = kvt::ui;

namespace {

// The rules are 80 characters wide, and the columns written further down are counted from 1
// against them: in this one the date fills 2 to 11, the type 17 to 24, the amount 26 to 38 and the
// note 40 to 79. Moving a bar means moving the matching templates and column numbers too.
const QString kRegraFc = QStringLiteral("+----------+---+--------+-------------+----------------------------------------+");
const QString kRegraGeral = QStringLiteral("+--------+-----------------------------------------------+---------------------+");
const QString kMolduraFc = QStringLiteral("|                                                                              |");
const QString kValorLst = QStringLiteral("####,##0.00");

}  // namespace

lst_falta_caixa::lst_falta_caixa(QWidget* parent)
    : RelatorioComDatas(QStringLiteral("lst_falta_caixa"), QStringLiteral("Emissão da Falta de Caixa / Vales de Funcionários"),
                        true, parent)
{
    auto combo = [this](const char* nome) {
        auto* c = new QComboBox(frm_dados);
        c->setObjectName(QString::fromLatin1(nome));
        return c;
    };
    cbo_periodo_i = combo("cbo_periodo_i");
    cbo_periodo_f = combo("cbo_periodo_f");
    cboTipoMovimento = combo("cboTipoMovimento");
    txt_funcionario = kvt::shell::Campo(frm_dados, "txt_funcionario");
    txt_funcionario->setMaximumWidth(70);
    cboFuncionario = combo("cboFuncionario");
    linha(QStringLiteral("Período &Inicial"), cbo_periodo_i);
    linha(QStringLiteral("&Período Final"), cbo_periodo_f);
    linha(QStringLiteral("&Tipo do Movimento"), cboTipoMovimento);
    const int l = linha(QStringLiteral("&Funcionário"), txt_funcionario);
    grade()->addWidget(cboFuncionario, l, 2, 1, 2);
    // ValidaCampos compares the shifts as strings and Form_Activate picks the last one by index 3.
    // Both hold for four shifts of one digit; in a list reaching 10, that text would sort before
    // 2.
    for (int p = 1; p <= 4; ++p) {
        cbo_periodo_i->addItem(QString::number(p), p);
        cbo_periodo_f->addItem(QString::number(p), p);
    }
    int i = 0;
    // The item data 0 to 3 indexes the letter table in GeraRelatorio, so the order here has to
    // stay shortage, surplus, vale after Geral.
    for (const char* t : {"Geral", "Falta de Caixa", "Sobra de Caixa", "Vale"}) cboTipoMovimento->addItem(QString::fromLatin1(t), i++);
    cboFuncionario->addItem(QStringLiteral("Todos os Funcionários"), 0);
    // Only active employees with a shift below 5 are offered. A code typed for anybody else isn't
    // found in the list, which leaves the list without a choice.
    const auto func = gConexao->AbreRecordset(
        QStringLiteral("SELECT Codigo, Nome FROM Funcionario WHERE Empresa = ? AND Situacao = 'A' AND Periodo < 5 ORDER BY Nome"),
        {gEmpresa});
    for (int r = 0; r < func.count(); ++r) cboFuncionario->addItem(func.at(r, 1).toString(), func.at(r, 0).toInt());

    eventos()
        .activate([this] { Form_Activate(); })
        .click(cmd_data, [this] { Calendario(msk_data, msk_data_i, cbo_periodo_i, QString()); })
        .click(cmd_data_i, [this] { Calendario(msk_data_i, msk_data_f, cbo_periodo_i, QString()); })
        .click(cmd_data_f, [this] { Calendario(msk_data_f, cbo_periodo_i, cbo_periodo_i, QString()); })
        .gotFocus(txt_funcionario, [this] { txt_funcionario_GotFocus(); })
        .lostFocus(txt_funcionario, [this] { txt_funcionario_LostFocus(); })
        .lostFocus(cboFuncionario, [this] { cboFuncionario_LostFocus(); });
    OrdemDoEnter(eventos(), {
        {msk_data, msk_data_i},           {msk_data_i, msk_data_f},         {msk_data_f, cbo_periodo_i},
        {cbo_periodo_i, cbo_periodo_f},   {cbo_periodo_f, cboTipoMovimento}, {cboTipoMovimento, txt_funcionario},
        {txt_funcionario, cboFuncionario}, {cboFuncionario, msk_data},
    });
}

void lst_falta_caixa::Form_Activate()
{
    // Written at every activation, while the defaults below are set only on the first, so that
    // coming back to the window keeps what the user had entered.
    GravaAuditoria(1, nomeTela(), kvt::shell::AuditoriaAbertura);
    if (ativada_) return;
    ativada_ = true;
    msk_data->setText(Format(gDataDef, QStringLiteral("dd/mm/yyyy")));
    // Early in a month the office reports on the month before.
    const QDate referencia = gDataDef.day() <= 5 ? QDate(gDataDef.year(), gDataDef.month(), 1).addDays(-1) : gDataDef;
    // With the date at 3 March, the first of March less one day gives the end of February, and the
    // range becomes the whole of February. On the 6th it runs from the 1st to the 6th. In early
    // January the same step lands on 31 December of the year before.
    QDate inicio(referencia.year(), referencia.month(), 1);
    QDate fim = referencia;
    // Operators see the payroll month of the issue date.
    if (gNivelAcessoUsuario == 4) {
        // Taken from the date itself and not from referencia, so the rule for the first five days
        // has no effect at this level.
        const kvt::PeriodoFolha p = kvt::PeriodoDaFolha(gDataDef.toString(QStringLiteral("yyyyMM")));
        inicio = p.inicio;
        fim = p.fim;
    }
    msk_data_i->setText(Format(inicio, QStringLiteral("dd/mm/yyyy")));
    msk_data_f->setText(Format(fim, QStringLiteral("dd/mm/yyyy")));
    cbo_periodo_i->setCurrentIndex(0);
    cbo_periodo_f->setCurrentIndex(3);
    cboTipoMovimento->setCurrentIndex(0);
    cboFuncionario->setFocus();
}

// Emptying the field lets a new code be typed straight away. Left empty, it changes nothing in the
// list, and ValidaCampos fills it again from the list's choice.
void lst_falta_caixa::txt_funcionario_GotFocus() { txt_funcionario->clear(); }

void lst_falta_caixa::txt_funcionario_LostFocus()
{
    const int codigo = txt_funcionario->text().trimmed().toInt();
    if (codigo <= 0) return;
    const QString recusa = RecusaFuncionario(codigo);
    if (!recusa.isEmpty()) {
        ui::MsgBox(recusa, ui::vbInformation, QStringLiteral("Atenção!"));
        // The focus returns to the code only for refusals whose text begins with these words, so
        // rewording the messages of RecusaFuncionario changes where the cursor goes.
        if (recusa.startsWith(QStringLiteral("Funcionário não"))) txt_funcionario->setFocus();
        return;
    }
    // findData gives -1 for an accepted employee who isn't in the list, and setting -1 clears the
    // choice; ValidaCampos then refuses to print.
    cboFuncionario->setCurrentIndex(cboFuncionario->findData(codigo));
    cmd_imprimir->setFocus();
}

void lst_falta_caixa::cboFuncionario_LostFocus()
{
    if (cboFuncionario->currentIndex() < 0) return;
    txt_funcionario->setText(QString::number(cboFuncionario->currentData().toInt()));
    // Runs the same check as a typed code, which for an accepted employee also moves the focus to
    // the print button. For 0 that check returns at once, so the next line moves it instead.
    txt_funcionario_LostFocus();
    if (cboFuncionario->currentData().toInt() == 0) cmd_imprimir->setFocus();
}

bool lst_falta_caixa::ValidaCampos()
{
    if (!ValidaDatas(QStringLiteral("Data final deve ser maior que a data inicial."))) return false;
    if (cbo_periodo_i->currentIndex() < 0) return Recusa(cbo_periodo_i, QStringLiteral("Escolha o período inicial."));
    if (cbo_periodo_f->currentIndex() < 0) return Recusa(cbo_periodo_f, QStringLiteral("Escolha o período final."));
    // Equal shifts pass. With 3 as the first and 2 as the last, the message says the last must be
    // greater than 2, which is the first less one and so still admits 3 itself.
    if (cbo_periodo_f->currentText() < cbo_periodo_i->currentText())
        return Recusa(cbo_periodo_f, QStringLiteral("O periodo final deve ser maior que ") +
                                         QString::number(cbo_periodo_i->currentText().toInt() - 1) + QStringLiteral("."));
    if (cboTipoMovimento->currentIndex() < 0) return Recusa(cboTipoMovimento, QStringLiteral("Selecione um tipo de movimento."));
    // The list's choice stands for the code as leaving the list writes it; a code the list does
    // not hold (an employee of a later shift) chooses no mode either.
    if (txt_funcionario->text().trimmed().isEmpty() && cboFuncionario->currentIndex() >= 0)
        txt_funcionario->setText(QString::number(cboFuncionario->currentData().toInt()));
    if (txt_funcionario->text().trimmed().isEmpty() || cboFuncionario->currentIndex() < 0)
        return Recusa(cboFuncionario, QStringLiteral("Escolha o funcionário."));
    return true;
}

bool lst_falta_caixa::GeraRelatorio(bool imprimir)
{
    const int funcionario = cboFuncionario->currentData().toInt();
    const bool todos = funcionario == 0;
    const char* letras[] = {"", "F", "S", "V"};
    const int tipo = cboTipoMovimento->currentData().toInt();
    // Dates and shifts are filtered apart from each other: 1 to 3 March with shifts 2 to 3 takes
    // shifts 2 and 3 of each of the three days, not one unbroken stretch from the first to the
    // last.
    QString filtro = QStringLiteral(" WHERE m.Empresa = ? AND m.Data >= ? AND m.Data <= ? AND m.Periodo >= ? AND m.Periodo <= ?");
    // Parameters are positional and must follow the question marks: these five, then the type's
    // letter when one is chosen, then the employee when the report is for one.
    kvt::db::Params p{gEmpresa, dataInicial(), dataFinal(), cbo_periodo_i->currentText(), cbo_periodo_f->currentText()};
    if (tipo > 0) {
        filtro += QStringLiteral(" AND m.[Tipo de Movimento] = ?");
        p.push_back(QString::fromLatin1(letras[tipo]));
    }
    kvt::db::Recordset rs;
    if (todos) {
        // Grouped by code as well as name, so two employees of the same name stay apart. Amounts
        // are summed as stored, and Geral mixes shortages, surpluses and vales in one figure. The
        // inner join leaves out movements whose employee has no record.
        rs = gConexao->AbreRecordset(QStringLiteral("SELECT f.Nome, m.[Codigo do Funcionario], SUM(m.Valor) AS Total"
                                                    " FROM Movimento_Falta_Caixa m JOIN Funcionario f ON f.Empresa = m.Empresa"
                                                    " AND f.Codigo = m.[Codigo do Funcionario]") +
                                         filtro + QStringLiteral(" GROUP BY f.Nome, m.[Codigo do Funcionario] ORDER BY f.Nome"),
                                     p);
    } else {
        p.push_back(funcionario);
        rs = gConexao->AbreRecordset(QStringLiteral("SELECT m.Data, m.Periodo, m.Valor, m.Observacao, m.[Tipo de Movimento]"
                                                    " FROM Movimento_Falta_Caixa m") +
                                         filtro + QStringLiteral(" AND m.[Codigo do Funcionario] = ? ORDER BY m.Data, m.Periodo"),
                                     p);
    }
    if (rs.failed() || rs.count() == 0) {
        FocoAoFim(cboFuncionario);
        return false;
    }
    cFuncionario f;
    if (!todos) f.LocalizarCodigo(gEmpresa, funcionario);

    kvt::shell::RoteiroTexto r;
    auto cabecalho = [&] {
        r.iniciaPagina();
        r.cabecalho(kvt::shell::Regua(80));
        r.negrito(true);
        r.cabecalho(LinhaModelo(QStringLiteral("|                                                                  Página,     |"))
                        .escreve(3, gNomeEmpresa, 40)
                        .escreve(76, Format(r.pagina(), QStringLiteral("000"))));
        r.negrito(false);
        // The placeholder is blanked first, so a short city leaves none of it.
        r.cabecalho(LinhaModelo(QStringLiteral("| RELAÇÃO DE FALTA DE CAIXA                                       ,            |"))
                        .direita(66, gCidadeEmpresa.trimmed())
                        .escreve(69, Format(dataEmissao(), QStringLiteral("dd/mm/yyyy"))));
        r.cabecalho(LinhaModelo(QStringLiteral("| REFERENTE AO PERIODO DE.: __/__/____ A __/__/____                            |"))
                        .escreve(29, Format(dataInicial(), QStringLiteral("dd/mm/yyyy")))
                        .escreve(42, Format(dataFinal(), QStringLiteral("dd/mm/yyyy"))));
        r.cabecalho(LinhaModelo(QStringLiteral("| CAIXA INICIAL...........: X    CAIXA FINAL..: X                              |"))
                        .escreve(29, cbo_periodo_i->currentText(), 1)
                        .escreve(49, cbo_periodo_f->currentText(), 1));
        LinhaModelo func(QStringLiteral("| FUNCIONARIO.............:                                                    |"));
        if (todos) func.escreve(29, Format(txt_funcionario->text().trimmed().toInt(), QStringLiteral("000"))).escreve(33, cboFuncionario->currentText(), 40);
        else func.escreve(29, Format(f.Codigo, QStringLiteral("000"))).escreve(33, f.Nome, 40);
        r.cabecalho(func);
        r.cabecalho(LinhaModelo(QStringLiteral("| TIPO DE MOVIMENTO.......:                                                    |"))
                        .escreve(29, cboTipoMovimento->currentText(), 20));
        r.fonte(QStringLiteral("Draft 10cpi"));
        if (todos) {
            r.cabecalho(kRegraGeral);
            r.cabecalho(QStringLiteral("| CODIGO | NOME DO FUNCIONARIO                           |   VALOR     TOTAL   |"));
            r.cabecalho(kRegraGeral);
        } else {
            r.cabecalho(kRegraFc);
            r.cabecalho(QStringLiteral("|   DATA   |PER|TIPO MOV|  V A L O R  | OBSERVACAO                             |"));
            r.cabecalho(kRegraFc);
        }
    };
    r.abre();
    cabecalho();
    kvt::Currency total;
    for (int i = 0; i < rs.count(); ++i) {
        // Checked before a row is written and only for equality, so a row must add no more than
        // one to the count; a step over 60 would let the page run on.
        if (r.linhas() == 60) {
            r.cabecalho(kvt::shell::ComBanner(kRegraFc, 39));
            // The heading starts the new page itself (a break of the kit would count it twice).
            r.diretiva(QStringLiteral("@@Printer.NewPage"));
            cabecalho();
        }
        r.fonte(QStringLiteral("Draft 10cpi"));
        if (todos) {
            const kvt::Currency valor = rs.at(i, 2).toCurrency();
            r.imprime(LinhaModelo(QStringLiteral("|        |                                               |                     |"))
                          .direita(8, Format(rs.at(i, 1).toInt(), QStringLiteral("##,##0")))
                          .escreve(12, rs.at(i, 0).toString(), 40)
                          .direita(78, Format(valor, kValorLst)));
            total += valor;
        } else {
            const kvt::Currency valor = rs.at(i, 2).toCurrency();
            const QString letra = rs.at(i, 4).toString().trimmed();
            // A letter other than F or S is printed as a vale, so a new type needs its own branch.
            // The three texts are eight characters long to fill the column.
            const QString tipoTexto = letra == u"F" ? QStringLiteral("FALTA CX") : letra == u"S" ? QStringLiteral("SOBRA CX")
                                                                                               : QStringLiteral("VALE    ");
            r.imprime(LinhaModelo(QStringLiteral("|          |   |        |             |                                        |"))
                          .escreve(2, Format(rs.at(i, 0).toDate(), QStringLiteral("dd/mm/yyyy")))
                          .escreve(14, rs.at(i, 1).toString().trimmed(), 1)
                          .escreve(17, tipoTexto)
                          .direita(37, Format(valor, kValorLst))
                          .escreve(40, rs.at(i, 3).toString(), 40));
            // The sign is that of the stored amount; the letter plays no part in the sum.
            total += valor;
        }
    }
    if (todos) {
        r.cabecalho(kRegraGeral);
        r.negrito(true);
        r.cabecalho(LinhaModelo(QStringLiteral("|                                              *** TOTAL |                     |"))
                        .direita(78, Format(total, kValorLst)));
        r.negrito(false);
        r.cabecalho(kvt::shell::ComBanner(QStringLiteral("+--------------------------------------------------------+---------------------+"), 5));
    } else {
        r.cabecalho(kRegraFc);
        r.fonte(QStringLiteral("Draft 10cpi"));
        // The printing height is saved before the blank text and restored after it, so that the
        // total line is printed at the same height. The save has to stay first because the restore
        // after the total line uses it too.
        r.diretiva(QStringLiteral("@@y_local = Printer.CurrentY"));
        r.diretiva(QStringLiteral("@@ImprimeTexto \"  \", 1, 2, 2, 1"));
        r.diretiva(QStringLiteral("@@Printer.CurrentY = y_local"));
        r.negrito(true);
        LinhaModelo linhaTotal(QStringLiteral("|           *** TOTAL.: |             |                                        |"));
        linhaTotal.direita(37, Format(total, kValorLst));
        // Rows of 50.00 and -20.00 add up to 30.00 and print the deduction; -20.00 alone prints
        // the refund. A total of exactly zero prints neither text.
        if (total > kvt::Currency{}) linhaTotal.escreve(40, QStringLiteral("DESCONTAR DO FUNCIONÁRIO"));
        else if (total < kvt::Currency{}) linhaTotal.escreve(40, QStringLiteral("RESTITUIR AO FUNCIONÁRIO"));
        r.cabecalho(linhaTotal);
        r.diretiva(QStringLiteral("@@Printer.CurrentY = y_local"));
        r.diretiva(QStringLiteral("@@Printer.Print   "));
        r.negrito(false);
        r.cabecalho(QStringLiteral("+-----------------------+-------------+----------------------------------------+"));
        r.cabecalho(kMolduraFc);
        r.cabecalho(kMolduraFc);
        r.cabecalho(QStringLiteral("|     Foi feita a conferência do caixa referente a movimentação  de  combustí- |"));
        r.cabecalho(QStringLiteral("| veis, conforme planilha de movimentação das bombas  deste  período,  o  qual |"));
        r.cabecalho(QStringLiteral("| reconheço o total da falta de caixa, estando ciente que será  descontado  em |"));
        // Month and year come from the final date of the range, not the issue date. The month gets
        // nine columns, 25 to 33, just enough for "fevereiro", and the year starts at 35 after the
        // slash.
        r.cabecalho(LinhaModelo(QStringLiteral("| meu salário do mês de          /      conforme  cláusula  10a  da  Convenção |"))
                        .escreve(25, Format(dataFinal(), QStringLiteral("mmmm")), 9)
                        .escreve(35, Format(dataFinal(), QStringLiteral("yyyy"))));
        r.cabecalho(QStringLiteral("| Coletiva do Trabalho em conjunto com o Regulamento Interno do Posto.         |"));
        r.cabecalho(kMolduraFc);
        r.cabecalho(QStringLiteral("|     Declaro ainda que o erro que originou a falta  de  caixa  foi  de  minha |"));
        r.cabecalho(QStringLiteral("| responsabilidade.                                                            |"));
        r.cabecalho(kMolduraFc);
        r.cabecalho(kMolduraFc);
        r.cabecalho(QStringLiteral("|                               Vudezov-GO, ____ de ______________ de _______. |"));
        r.cabecalho(kMolduraFc);
        r.cabecalho(kMolduraFc);
        r.cabecalho(QStringLiteral("|                  __________________________________________                  |"));
        const QString nome = cboFuncionario->currentText().trimmed();
        // Centres the name in the 40 columns from 21 to 60. A name of 20 letters gets 21 + 10 and
        // fills 31 to 50. Halves round to the even number in the default rounding mode: 15 letters
        // give 12.5, then 12, and start at 33, while 13 letters give 13.5, then 14, and start at
        // 35.
        const int coluna = 21 + int(std::nearbyint((40 - int(nome.size())) / 2.0));
        r.cabecalho(LinhaModelo(kMolduraFc).escreve(coluna, nome, 40));
        r.cabecalho(kMolduraFc);
        r.cabecalho(kvt::shell::ComBanner(kvt::shell::Regua(80), 39));
        r.cabecalho(QStringLiteral("  "));
        r.negrito(true);
        r.cabecalho(QStringLiteral("OBS.: O FUNCIONÁRIO TEM 2 DIAS PARA RECLAMAR ALGUMA DESSAS FALTAS!"));
        r.negrito(false);
    }
    r.cabecalho(QStringLiteral("  "));
    // imprimir is only handed on here; the text built is the same whether it is set or not.
    r.mostra(QStringLiteral("Relatório de Falta de Caixa/Vales de Funcionários"), imprimir);
    return true;
}

}  // namespace kvt::cash
