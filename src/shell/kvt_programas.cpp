/*
 * Turns a menu choice or an incoming program name into a request to a companion program or a
 * screen of this one. AbrePrograma finds the name in the catalogue, AbreProgramaPorNome asks
 * DestinoPrograma where it belongs, and then a writer held in destinos() receives the name or
 * AbreFormulario builds the screen with its factory from registro(). Both holders are
 * process-wide, so the registry must be filled before a screen is asked for. A zero gEmpresa stops
 * these openers before anything is sent or opened; CriaTela does not make that check.
 */
#include "shell/kvt_programas.h"

#include "platform/paths.h"
#include "platform/ui.h"
#include "records/cPrograma.h"
#include "shell/kvt_auditoria.h"
#include "shell/frm_troca_senha.h"
#include "shell/kvt_requisicoes.h"
#include "shell/kvt_variaveis_globais.h"
#include "shell/kvt_pesquisa.h"
#include "shell/varneto_calendario.h"

#include <QApplication>
#include <QDialog>
#include <QHash>
#include <QWidget>
#include <map>

namespace kvt::shell {

namespace {

// The map key is the lower-case name; nome keeps the spelling given at registration, which becomes
// the screen's object name when the factory sets none.
struct Registro {
    QString nome;
    FabricaTela fabrica;
};

// A static inside a function is built on first use, so a registration made during static
// initialisation of another source file still finds a constructed map.
std::map<QString, Registro>& registro()
{
    static std::map<QString, Registro> r;
    return r;
}

// focaEmpresa stays empty here because these defaults know no window; semEmpresa tests it before
// calling it.
Companheiros padrao()
{
    Companheiros c;
    c.GravaKvtCadastroIni = [](const QString& p) { ::GravaKvtCadastroIni(p); };
    c.GravaKvtNetCadastroIni = [](const QString& p) { ::GravaKvtNetCadastroIni(p); };
    c.GravaZunaTelvoIni = [](const QString& p) { ::GravaZunaTelvoIni(p); };
    c.MudaEmpresaVbNet2003 = [] { ::MudaEmpresaVbNet2003(); };
    c.MudaEmpresaVbNet2008 = [] { ::MudaEmpresaVbNet2008(); };
    return c;
}

// One shared set of writers, filled with the defaults on first use. The reference is writable, so
// defineCompanheiros and restauraCompanheiros replace the set for every later call.
Companheiros& destinos()
{
    static Companheiros c = padrao();
    return c;
}

const QString kTituloNaoPermitida = QStringLiteral("Operação Não Permitida!");

bool ehCupomFiscal(const QString& nome)
{
    return nome.compare(u"movimento_cupom_fiscal", Qt::CaseInsensitive) == 0 ||
           nome.compare(u"movimento_cupom_fiscal_auto", Qt::CaseInsensitive) == 0;
}

// Both a test and its message: true means the user has been told and the caller must simply
// return. AbrePrograma and the functions it calls each test again, but the first refusal returns
// at once, so the message appears only once.
bool semEmpresa()
{
    if (gEmpresa != 0) return false;
    kvt::ui::MsgBox(QStringLiteral("Selecione uma empresa!"), kvt::ui::vbInformation,
                    QStringLiteral("Empresa Não Selecionada!"));
    if (destinos().focaEmpresa) destinos().focaEmpresa();
    return true;
}

bool kvtCadastroVbNet() { return ::KvtCadastroVbNet(); }

// Looked up again on each call, with no result kept here, so the route of
// movimento_entrada_produto follows the folder's presence at that moment.
bool existeKvtNet()
{
    return kvt::paths::exists(QStringLiteral("C:\\Varneto.Net\\KvtNet"));
}

// Calling an empty std::function throws std::bad_function_call, so a missing writer must be caught
// here and turned into a message.
void envia(const std::function<void(const QString&)>& escritor, const QString& programa)
{
    if (escritor) {
        escritor(programa);
        return;
    }
    kvt::ui::MsgBox(QStringLiteral("O programa ") + programa + QStringLiteral(" não pode ser aberto nesta estação."),
                    kvt::ui::vbInformation, QStringLiteral("Programa Não Disponível!"));
}

}  // namespace

void registraTela(const QString& nome, FabricaTela fabrica)
{
    // Registering a name again, even in other letter case, replaces the earlier factory. The key
    // is not trimmed here while the lookups trim theirs, so names must be registered without
    // surrounding blanks.
    registro()[nome.toLower()] = Registro{nome, std::move(fabrica)};
}

bool telaRegistrada(const QString& nome)
{
    return registro().count(nome.trimmed().toLower()) > 0;
}

QStringList telasRegistradas()
{
    QStringList l;
    // The order is that of the lower-case keys, not the order of registration; the names come back
    // in their registered spelling.
    for (const auto& [chave, r] : registro()) l << r.nome;
    return l;
}

void esvaziaRegistroTelas() { registro().clear(); }

void registraTelasShell()
{
    // From a menu, with no request naming a user, the password changed is the logged-in user's.
    registraTela(QStringLiteral("AlteracaoSenha"), [] {
        // The text must be in gString before the constructor runs. User 12 with an empty gString
        // gives "12|@|"; a gString already filled by a request is left alone, so the user it names
        // is kept.
        if (gString.isEmpty() && gUsuario > 0) gString = QString::number(gUsuario) + QStringLiteral("|@|");
        return new AlteracaoSenha;
    });
    registraTela(QStringLiteral("varneto_calendario"), [] { return new varneto_calendario; });
    registraTela(QStringLiteral("super_consulta"), [] { return new super_consulta; });
}

// The whole set is replaced, not merged: to change one member, copy companheiros(), alter the copy
// and pass it back. restauraCompanheiros likewise drops an installed focaEmpresa.
void defineCompanheiros(Companheiros c) { destinos() = std::move(c); }
void restauraCompanheiros() { destinos() = padrao(); }
const Companheiros& companheiros() { return destinos(); }

Destino DestinoPrograma(const QString& tipo, const QString& p)
{
    static const QStringList cadastro{
        QStringLiteral("ArquivaBancoDados"), QStringLiteral("AtualizaCadastro"), QStringLiteral("ConverteBancoDados"),
        QStringLiteral("ExportaImportaCadastro"), QStringLiteral("MovAlteraPrecoAutomacao"),
        QStringLiteral("MovimentoAbastecimento"), QStringLiteral("MovimentoAcertoVendaECF"),
        QStringLiteral("MovimentoBaixaCartao"), QStringLiteral("MovimentoBaixaFaltaCaixa"),
        QStringLiteral("MovimentoBancario"), QStringLiteral("MovimentoBomba"), QStringLiteral("MovimentoBombaMec"),
        QStringLiteral("MovimentoBombaPorComb"), QStringLiteral("MovimentoCartaFrete"),
        QStringLiteral("MovimentoCupomFiscalNovo"), QStringLiteral("MovimentoDiario"),
        QStringLiteral("MovimentoCustodiaCheque"), QStringLiteral("MovimentoDespesa"),
        QStringLiteral("MovimentoEnviaMensagemEmail"), QStringLiteral("MovimentoFinanceiro"),
        QStringLiteral("movimento_vale_abastecimento_emitido"), QStringLiteral("movimento_vale_abastecimento_recebido"),
        QStringLiteral("MovimentoOrdemCompra"), QStringLiteral("MovimentoLivroLMC"),
        QStringLiteral("MovimentoLocalizacaoProduto"), QStringLiteral("MovimentoObservacao"),
        QStringLiteral("EnviaDadosEmail"), QStringLiteral("ImportaDadosPista"), QStringLiteral("RecebeDadosEmail"),
        QStringLiteral("CupomComplementarConveniencia"), QStringLiteral("CupomComplementarEstoque"),
        QStringLiteral("EmissaoAbastecimentoAutomacao"), QStringLiteral("EmissaoAbastecimentoAutomacaoConf"),
        QStringLiteral("EmissaoAbastecimentoAutomacaoFuncionario"), QStringLiteral("EmissaoCartaAniversariante"),
        QStringLiteral("EmissaoCartaoCredito"), QStringLiteral("EmissaoCartaoCreditoBaixado"),
        QStringLiteral("EmissaoCartaoCreditoRecebido"), QStringLiteral("EmissaoComissaoVenda"),
        QStringLiteral("EmissaoConciliaEstoqueComb"), QStringLiteral("EmissaoConciliaEstoqueCombEmp"),
        QStringLiteral("EmissaoCustodiaCheque"), QStringLiteral("EmissaoDescontoPersonalizado"),
        QStringLiteral("EmissaoDespesaFornecedor"), QStringLiteral("EmissaoDiferencaInventario"),
        QStringLiteral("EmissaoEspelhoNfProduto"), QStringLiteral("EmissaoFaltaCaixaGeral"),
        QStringLiteral("EmissaoFaturamentoBrutoMensal"), QStringLiteral("EmissaoFuncionario"),
        QStringLiteral("EmissaoGrupo"), QStringLiteral("EmissaoInventarioContabil"), QStringLiteral("EmissaoLivroPreco"),
        QStringLiteral("EmissaoLucroBrutoVenda"), QStringLiteral("EmissaoNotaAbastecimentoBaixada"),
        QStringLiteral("EmissaoPlanilhaCaixa"), QStringLiteral("EmissaoValeAbastecimento"),
        QStringLiteral("EmissaoValeAbastRecebido"), QStringLiteral("TefEmissaoExtratoCliente"),
    };
    static const QStringList kvtNet{
        QStringLiteral("ConfereNotaAbastecimento"), QStringLiteral("EnviaNFeEmail"),
        QStringLiteral("ExportaDadosFortes"), QStringLiteral("ExportaDadosInforlub"),
        QStringLiteral("GeraRemessaDuplicata"), QStringLiteral("MovimentoAberturaCaixa"),
        QStringLiteral("MovimentoCaixaPista"), QStringLiteral("MovimentoEncerranteProduto"),
        QStringLiteral("MovimentoImportaNFeEntrada"), QStringLiteral("MovimentoHorarioVerao"),
        QStringLiteral("MovimentoNotaFiscalSaida"), QStringLiteral("MovimentoNFeSaida"),
        QStringLiteral("MovimentoNFeSaidaCancelada"), QStringLiteral("MovimentoNFeSaidaInutilizada"),
        QStringLiteral("MovimentoPonto"), QStringLiteral("EmissaoVendaEcfResumida"),
        QStringLiteral("EmissaoNotaAbastecimentoExcel"),
    };
    // These names are tested before the menu type, so they keep their destination under type "CA"
    // too.
    if (p == u"ZTcadastroCliente" || p == u"ZTconsultaCheq") return Destino::ProgramaCheque;
    if (p == u"CadastroPeriodoTrocaOleo" || p == u"ConfiguracaoDiversa") return Destino::KvtNet;
    // Under "CA" the two lists are never reached: MovimentoPonto, listed in kvtNet, goes to
    // KvtCadastro under "CA" and to KvtNet under another type.
    if (tipo == u"CA") return Destino::KvtCadastro;
    // The two screens that the newer build of the master-data program took over.
    if ((p == u"mov_nota_abastecimento" || p == u"movimento_cheque_devolvido") && kvtCadastroVbNet())
        return Destino::KvtCadastro;
    // Without the KvtNet folder this program's own screen is used, so the name must also be
    // registered for that case.
    if (p == u"movimento_entrada_produto") return existeKvtNet() ? Destino::KvtNet : Destino::Local;
    // The comparisons in this function respect letter case, unlike the registry: "movimentobomba"
    // is not found in the list, falls through to Local and is then looked up as a screen.
    if (cadastro.contains(p)) return Destino::KvtCadastro;
    if (kvtNet.contains(p)) return Destino::KvtNet;
    return Destino::Local;
}

QString Programa(const QString& tipo, const QString& nomeParaMenu)
{
    cPrograma programa;
    if (programa.LocalizarTipoNome(tipo, nomeParaMenu)) return programa.NomeInterno.trimmed();
    return {};
}

// Skips the routing rules, as the caller has already chosen the destination. The name goes out
// exactly as received, without the two-letter cut that AbreProgramaPorNome makes for
// ProgramaCheque.
void EnviaRequisicao(Destino destino, const QString& programa)
{
    switch (destino) {
    case Destino::ProgramaCheque: envia(destinos().GravaZunaTelvoIni, programa); return;
    case Destino::KvtNet: envia(destinos().GravaKvtNetCadastroIni, programa); return;
    case Destino::KvtCadastro: envia(destinos().GravaKvtCadastroIni, programa); return;
    case Destino::Local: AbreFormulario(programa); return;
    }
}

void AbrePrograma(const QString& tipo, const QString& nomeParaMenu)
{
    const QString programa = Programa(tipo, nomeParaMenu);
    if (semEmpresa()) return;
    AbreProgramaPorNome(tipo, programa);
}

void AbreProgramaPorNome(const QString& tipo, const QString& programa)
{
    if (semEmpresa()) return;
    switch (DestinoPrograma(tipo, programa)) {
    case Destino::ProgramaCheque:
        // The first two letters serve only the routing: "ZTcadastroCliente" is sent as
        // "cadastroCliente".
        envia(destinos().GravaZunaTelvoIni, programa.mid(2));
        return;
    case Destino::KvtNet:
        // Cleared before the writer runs, so text left by an earlier call is gone when this
        // request is written. Requests for other programs leave gStringChamada as it is.
        if (programa == u"MovimentoAberturaCaixa") gStringChamada.clear();
        envia(destinos().GravaKvtNetCadastroIni, programa);
        return;
    case Destino::KvtCadastro:
        envia(destinos().GravaKvtCadastroIni, programa);
        return;
    case Destino::Local:
        AbreFormulario(programa);
        return;
    }
}

QList<QWidget*> telasAbertas()
{
    QList<QWidget*> l;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        // The main window is recognised by its object name alone, so renaming it would make it
        // count as an open screen. A minimised window still counts as visible in Qt and stays in
        // the list.
        if (!w->isVisible() || w->objectName() == u"menu_personalizado") continue;
        if (w->windowType() == Qt::Popup || w->windowType() == Qt::ToolTip) continue;
        l << w;
    }
    return l;
}

QWidget* CriaTela(const QString& programa)
{
    const auto it = registro().find(programa.trimmed().toLower());
    if (it == registro().end() || !it->second.fabrica) return nullptr;
    QWidget* tela = it->second.fabrica();
    // AbreFormulario recognises open screens by object name, so a screen created here must carry
    // one as well. The caller owns the result: no delete-on-close is set.
    if (tela && tela->objectName().isEmpty()) tela->setObjectName(it->second.nome);
    return tela;
}

QWidget* AbreFormulario(const QString& nomeRecebido, bool modal)
{
    const QString nome = nomeRecebido.trimmed();
    if (semEmpresa()) return nullptr;

    // The fiscal coupon rules depend on what is already open, so they run before the registry is
    // consulted and before a second screen could be constructed. Only these names are limited;
    // other screens may be opened several times.
    for (QWidget* aberta : telasAbertas()) {
        const QString n = aberta->objectName();
        if (nome.compare(u"emissao_cupom_complementar", Qt::CaseInsensitive) == 0 && ehCupomFiscal(n)) {
            GravaAuditoria(1, QStringLiteral("menu_personalizado"), 22, QStringLiteral("Cupom Complementar não será aberto"));
            kvt::ui::MsgBox(QStringLiteral("Para abrir o Cupom Complementar,\nSerá necessário fechar o programa de Cupom Fiscal."),
                            kvt::ui::vbInformation, kTituloNaoPermitida);
            return nullptr;
        }
        if (ehCupomFiscal(nome) && ehCupomFiscal(n)) {
            GravaAuditoria(1, QStringLiteral("menu_personalizado"), 22,
                           QStringLiteral("Já existe uma tela de cupom fiscal aberta."));
            kvt::ui::MsgBox(QStringLiteral("Já existe uma tela de cupom fiscal aberta.\nPor isso não será possível abrir outra."),
                            kvt::ui::vbInformation, kTituloNaoPermitida);
            // The open coupon screen may be hidden in the task bar, so it is restored to show the
            // user which one blocks the request.
            if (aberta->isMinimized()) aberta->showNormal();
            return nullptr;
        }
    }

    // An empty name reaches this point when the catalogue has no entry for the caption; it gets
    // its own message instead of the one for an unregistered screen.
    if (nome.isEmpty()) {
        kvt::ui::MsgBox(QStringLiteral("Este item de menu não corresponde a nenhum programa cadastrado."),
                        kvt::ui::vbInformation, QStringLiteral("Programa Não Cadastrado!"));
        return nullptr;
    }
    const auto it = registro().find(nome.toLower());
    if (it == registro().end() || !it->second.fabrica) {
        kvt::ui::MsgBox(QStringLiteral("O programa ") + nome + QStringLiteral(" não está disponível nesta versão do sistema."),
                        kvt::ui::vbInformation, QStringLiteral("Programa Não Disponível!"));
        return nullptr;
    }
    QWidget* tela = nullptr;
    {
        // The inner block limits the busy cursor to the construction, so it is gone before a modal
        // dialog starts waiting for the user.
        kvt::ui::BusyCursor ampulheta;
        tela = it->second.fabrica();
    }
    if (!tela) return nullptr;
    // The iterator is used again after the factory has run, so a factory must not empty the
    // registry.
    if (tela->objectName().isEmpty()) tela->setObjectName(it->second.nome);
    if (modal) {
        // Only a QDialog can be shown modally. Another kind of widget asked for with modal set
        // falls through, is shown normally and is returned to the caller.
        if (auto* dialogo = qobject_cast<QDialog*>(tela)) {
            kvt::ui::ShowModal(dialogo);
            delete dialogo;
            return nullptr;
        }
    }
    // Nobody keeps ownership of a screen opened this way, so it must free itself on closing. The
    // returned pointer is valid only until then.
    tela->setAttribute(Qt::WA_DeleteOnClose);
    tela->show();
    return tela;
}

}  // namespace kvt::shell
