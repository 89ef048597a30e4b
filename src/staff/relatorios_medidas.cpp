/*
 * Registers the warning and suspension letters given to an employee. Both come from one builder,
 * carta, which fixes the query, the reasons, the date and the signature block, while each
 * registration adds its name, title, heading and opening sentence. The {f_...} marks are filled
 * from the request that prints the letter.
 */
#include "staff/relatorios_medidas.h"

#include "shell/kvt_relatorio.h"

namespace kvt::staff {

using namespace kvt::shell;

namespace {

// A one-page letter to one employee: the employee's line, the measure and its reasons, the place
// and date, the signature lines of the employee and both witnesses.
DefinicaoRelatorio carta(const QString& nome, const QString& titulo, const QStringList& cabecalho,
                         const QStringList& abertura)
{
    DefinicaoRelatorio d;
    d.nome = nome;
    d.titulo = titulo;
    d.linhasPagina = 50;
    d.linhasCabecalho = cabecalho;
    // The lambda runs for each request and binds company and employee in the order of the question
    // marks. Both are needed, as the lookup is by code within one company.
    d.consulta = [](const PedidoRelatorio& p) {
        ConsultaRelatorio c;
        c.sql = QStringLiteral("SELECT Codigo, Nome FROM Funcionario WHERE Empresa = ? AND Codigo = ?");
        c.parametros = {p.inteiro(QStringLiteral("empresa")), p.inteiro(QStringLiteral("funcionario"))};
        return c;
    };
    d.colunas = {
        {.titulo = QStringLiteral("Código"), .campo = QStringLiteral("Codigo"), .largura = 8, .tipo = TipoColuna::Inteiro},
        {.titulo = QStringLiteral("Funcionário"), .campo = QStringLiteral("Nome"), .largura = 60},
    };
    const QString linha(36, u'_');
    // The opening sentence must come first, since it announces the reasons that follow. There are
    // four reason lines, so a longer text has to be split by whoever builds the request.
    d.rodape = abertura;
    d.rodape += {
        QString(),
        QStringLiteral("   {f_motivo_1}"),
        QStringLiteral("   {f_motivo_2}"),
        QStringLiteral("   {f_motivo_3}"),
        QStringLiteral("   {f_motivo_4}"),
        QString(),
        QStringLiteral("   Solicitamos que assine a segunda via desta, dando-se por ciente."),
        QString(),
        QStringLiteral("   {f_data}"),
        QString(),
        QString(),
        QStringLiteral("   ") + linha,
        QStringLiteral("   Funcionário"),
        QString(),
        QString(),
        QStringLiteral("   ") + linha + QStringLiteral("   ") + linha,
        QStringLiteral("   Testemunha: {f_testemunha_1}"),
        QStringLiteral("   Testemunha: {f_testemunha_2}"),
    };
    // Shown when the query finds no such employee in the company, in place of a letter without a
    // name.
    d.semRegistros = QStringLiteral("Funcionário não cadastrado!");
    return d;
}

}  // namespace

void registraRelatoriosMedidas()
{
    RegistraRelatorio(carta(QStringLiteral("lst_advertencia"), QStringLiteral("Advertência"), {},
                            {QStringLiteral("   Fica V.Sa. advertido(a) pelos motivos abaixo:")}));
    // Unlike the warning, this letter has a company heading and a number of days, so its request
    // must also supply f_empresa, f_cgc, f_inscricao, f_endereco and f_dias.
    RegistraRelatorio(carta(QStringLiteral("lst_suspencao"), QStringLiteral("Suspensão"),
                            {QStringLiteral("{f_empresa} - CNPJ: {f_cgc} - Inscrição: {f_inscricao}"),
                             QStringLiteral("{f_endereco}")},
                            {QStringLiteral("   Fica V.Sa. suspenso(a) por {f_dias} dia(s) de suas funções, a partir desta"),
                             QStringLiteral("   data, pelos motivos abaixo:")}));
}

}  // namespace kvt::staff
