/*
 * Archives a company's stock for a given date as the closing inventory, and can delete such a
 * closing again. The form validates date, group and product, and Processa looks for an existing
 * closing before asking for confirmation. ArquivaInventario then does the work in one transaction:
 * it locks the archive, repeats the check, copies each selected product and commits. Messages are
 * collected in the result and shown only after the work ends, so no dialog waits on the user while
 * the lock is held.
 */
#include "stock/pro_encerramento_inventario.h"

#include "platform/clock.h"
#include "platform/db/conexao.h"
#include "platform/ui.h"
#include "records/cEstoque2.h"
#include "records/cMovimentoBomba.h"
#include "shell/event_wiring.h"
#include "shell/kvt_caixa_valor.h"
#include "shell/kvt_dialogos.h"
#include "shell/kvt_relatorio_datas.h"
#include "shell/kvt_rotinas_texto.h"
#include "shell/kvt_variaveis_globais.h"
#include "stock/linhas_estoque.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>

namespace kvt::stock {

using kvt::Currency;
using kvt::shell::DataTexto;

// A grupo or produto of 0 or less applies no filter, so 0 and 0 take in all products that have a
// stock row in the company. Each early return leaves before Confirma, so nothing is committed.
ResultadoArquivo ArquivaInventario(int empresa, const QDate& data, int grupo, int produto)
{
    ResultadoArquivo r;
    kvt::db::cConexao& con = *gConexao;
    kvt::db::Transacao t(con);
    // The write lock comes before the check for an existing closing. Taken afterwards, two
    // workstations could both find nothing and both insert.
    if (!t.aberta() || !con.TravaEscritas(QStringLiteral("Estoque2"))) return r;
    cEstoque2 arquivo;
    // Two workstations closing the same selection: the second finds the first's rows.
    if (arquivo.ExisteEncerramento(empresa, data, grupo, produto)) {
        r.jaEncerrado = true;
        return r;
    }
    // The stocked products of the selection with their stock row, in group, name and code order.
    QString sql = QStringLiteral(
        "SELECT p.Codigo, p.[Preco de Custo], p.[Preco de Custo Medio], p.[Tipo de Combustivel], e.[Grupo do Produto],"
        " e.Quantidade, e.[Preco de Venda] FROM Produto p INNER JOIN Estoque e ON e.Empresa = ? AND e.[Codigo do Produto2] = p.Codigo"
        " WHERE 1 = 1");
    // Values are bound by position: the company belongs to the join, and group and product must be
    // added in the same order as their conditions are appended to the text.
    kvt::db::Params p{empresa};
    if (grupo > 0) {
        sql += QStringLiteral(" AND p.[Codigo do Grupo] = ?");
        p.push_back(grupo);
    }
    if (produto > 0) {
        sql += QStringLiteral(" AND p.Codigo = ?");
        p.push_back(produto);
    }
    sql += QStringLiteral(" ORDER BY p.[Codigo do Grupo], p.Nome, p.Codigo");
    const auto rs = con.AbreRecordset(sql, p);
    if (rs.failed()) return r;
    cMovimentoBomba bomba;
    // Fuel prices are read from the LMC table, in line with the tank measurements used further
    // down.
    bomba.setTabela(QStringLiteral("Movimento_Bomba_LMC"));
    for (int i = 0; i < rs.count(); ++i) {
        // The same record object serves for each product, so each field is assigned again on each
        // pass and nothing carries over from the one before.
        arquivo.Empresa = empresa;
        arquivo.Data = data;
        arquivo.GrupoProduto = rs.at(i, 4).toInt();
        arquivo.CodigoProduto2 = rs.at(i, 0).toInt();
        arquivo.Quantidade = rs.at(i, 5).toCurrency();
        arquivo.PrecoVenda = rs.at(i, 6).toCurrency();
        arquivo.PrecoCusto = rs.at(i, 1).toCurrency();
        arquivo.PrecoCustoMedio = rs.at(i, 2).toCurrency();
        // The fuel's code as the fuel records key it: two characters, a one-letter code with its blank.
        const QString combustivel = (rs.at(i, 3).toString().trimmed() + u' ').left(2);
        // A product without a fuel code ends up as a single blank here, which trims to empty, and
        // it keeps the quantity and prices read by the query. A code such as "G" has become "G ".
        if (!combustivel.trimmed().isEmpty()) {
            // Prices recorded for this fuel on the closing date take precedence. If there are
            // none, those of the product and its stock row stay; the average cost comes from the
            // product either way.
            if (bomba.LocalizarCombustivel(empresa, data, combustivel)) {
                arquivo.PrecoCusto = bomba.PrecoCusto;
                arquivo.PrecoVenda = bomba.PrecoVenda;
            }
            // The closing stock of the date is the measurement of the next morning, in the LMC set;
            // a fuel its tanks were not measured for is told and left out, never closed at 0.
            const auto m = con.AbreRecordset(QStringLiteral("SELECT COUNT(*), SUM(Quantidade) FROM MedicaoCombustivelLMC"
                                                            " WHERE Empresa = ? AND Data = ? AND TRIM([Tipo de Combustivel]) = ?"),
                                             {empresa, data.addDays(1), combustivel.trimmed()});
            // A failed query abandons the whole closing, unlike a fuel that simply has no
            // measurement, which skips one product.
            if (m.failed()) return r;
            // The row count separates tanks that were not measured from tanks measured at zero,
            // since SUM alone gives null when there are no rows.
            if (m.count() == 0 || m.at(0, 0).toInt() == 0) {
                r.mensagens.push_back({QStringLiteral("O combustível ") + combustivel.trimmed() + QStringLiteral(" (produto ") +
                                           QString::number(arquivo.CodigoProduto2) +
                                           QStringLiteral(") não tem medição dos tanques do L.M.C. em ") +
                                           DataTexto(data.addDays(1)) + QStringLiteral(".\nO produto não foi encerrado."),
                                       kvt::ui::vbExclamation, QStringLiteral("Atenção!")});
                continue;
            }
            // The sum over the tanks replaces the book quantity: tanks with 3000 and 2000 close
            // the fuel at 5000, whatever the stock row says.
            arquivo.Quantidade = m.at(0, 1).toCurrency();
        }
        // Each insertion runs as its own step, so a refused product adds a message and the loop
        // goes on to the next.
        if (kvt::db::EmPasso(con, [&] { return arquivo.Incluir(); })) ++r.produtos;
        else
            r.mensagens.push_back({QStringLiteral("Não foi possível incluir o estoque2!"), kvt::ui::vbCritical,
                                   QStringLiteral("Erro de Integridade!")});
    }
    // The commit covers the products that were inserted, even if others were left out; the
    // messages tell which fuels were skipped.
    r.confirmado = t.Confirma();
    return r;
}

pro_encerramento_inventario::pro_encerramento_inventario(QWidget* parent)
    : TelaProcessamento(QStringLiteral("pro_encerramento_inventario"), QStringLiteral("Encerramento do Inventário"), parent)
{
    msk_data = campoData("msk_data");
    cboGrupo = ListaTodosGrupos(frmDados, "cboGrupo");
    cboProduto = ListaTodosProdutos(frmDados, "cboProduto");
    linha(QStringLiteral("D&ata do Encerramento"), msk_data);
    linha(QStringLiteral("&Grupo"), cboGrupo);
    linha(QStringLiteral("P&roduto"), cboProduto);
    QWidget* const ordem[] = {msk_data, cboGrupo, cboProduto, cmd_ok};
    EnterEncadeado(eventos(), ordem);
    eventos().activate([this] { Form_Activate(); });
    CentralizaForm(this);
}

void pro_encerramento_inventario::Form_Activate()
{
    // A valid date means the form is already in use, so returning to the window keeps the chosen
    // date, group and product.
    if (kvt::shell::DataDoCampo(msk_data).isValid()) return;
    msk_data->setText(DataTexto(kvt::clock::today()));
    cboGrupo->setCurrentIndex(0);
    cboProduto->setCurrentIndex(0);
    msk_data->setFocus();
}

// Stops at the first invalid field, with the message and the field handed to RecusaCampo.
bool pro_encerramento_inventario::ValidaCampos()
{
    using kvt::shell::RecusaCampo;
    if (!kvt::shell::DataDoCampo(msk_data).isValid())
        return RecusaCampo(QStringLiteral("Informe a data do encerramento do inventário."), msk_data);
    if (cboGrupo->currentIndex() < 0) return RecusaCampo(QStringLiteral("Selecione o grupo."), cboGrupo);
    if (cboProduto->currentIndex() < 0) return RecusaCampo(QStringLiteral("Selecione o produto."), cboProduto);
    return true;
}

// Returns false only when a field is invalid. A refusal by the user, an existing closing and a
// database failure all return true, after any message has been shown.
bool pro_encerramento_inventario::Processa()
{
    if (!ValidaCampos()) return false;
    const QDate data = kvt::shell::DataDoCampo(msk_data);
    const int grupo = cboGrupo->currentData().toInt();
    const int produto = cboProduto->currentData().toInt();
    const QString empresa = QString::number(gEmpresa) + u'-' + gNomeEmpresa.left(20) + QStringLiteral(" Em:") + msk_data->text();
    cEstoque2 arquivo;
    // Shared by the check made before the work and the one made under the lock. It only offers to
    // delete: a new closing has to be started again by the user.
    const auto jaEncerrado = [&] {
        kvt::ui::MsgBox(QStringLiteral("Inventário já encerrado nesta data!"), kvt::ui::vbInformation, QStringLiteral("Atenção!"));
        if (!kvt::shell::PerguntaSimNao(QStringLiteral("Deseja deletar o encerramento do inventário desta data?"),
                                        QStringLiteral("Deleta Encerramento do Inventário"), kvt::ui::vbQuestion))
            return;
        AuditaProcessamento(QStringLiteral("Deleta Encerramento Inventário Empresa:") + empresa);
        bool ok = false;
        {
            // The chain commits only if the transaction opened and the deletion succeeded. The
            // block ends the transaction before the error message below waits for the user.
            kvt::db::Transacao t(*gConexao);
            ok = t.aberta() && arquivo.ExcluirEncerramento(gEmpresa, data, grupo, produto) && t.Confirma();
        }
        if (!ok)
            kvt::ui::MsgBox(QStringLiteral("Não foi possível excluir o estoque2!"), kvt::ui::vbCritical,
                            QStringLiteral("Erro de Integridade!"));
    };
    // Spares the user the confirmation and the wait when a closing is already there. It runs
    // without the lock, so ArquivaInventario has to check again.
    if (arquivo.ExisteEncerramento(gEmpresa, data, grupo, produto)) {
        jaEncerrado();
        return true;
    }
    if (!kvt::shell::PerguntaSimNao(QStringLiteral("Deseja realmente gerar o encerramento do inventário?"),
                                    QStringLiteral("Encerramento do Inventário!")))
        return true;
    AuditaProcessamento(QStringLiteral("Gera Encerramento Inventário Empresa:") + empresa);
    ResultadoArquivo r;
    {
        // Lives only as long as the archiving, so the wait indicator is gone before any message
        // appears.
        Aguarde aguarde(this);
        r = ArquivaInventario(gEmpresa, data, grupo, produto);
    }
    // Reached when another workstation stored the same selection between the first check and the
    // lock.
    if (r.jaEncerrado) {
        jaEncerrado();
        return true;
    }
    // Shown whether or not the commit worked, so notices about single products come before the
    // overall result.
    kvt::shell::MostraMensagensProcessamento(r.mensagens);
    if (r.confirmado)
        kvt::ui::MsgBox(QStringLiteral("Inventário Contábil Arquivado com sucesso!"), kvt::ui::vbInformation,
                        QStringLiteral("Processamento Concluído!"));
    else
        kvt::ui::MsgBox(QStringLiteral("Não foi possível incluir o estoque2!\n") + gConexao->lastError(), kvt::ui::vbCritical,
                        QStringLiteral("Erro de Integridade!"));
    return true;
}

}  // namespace kvt::stock
