#include "platform/gl/scene_renderer.h"

#include <chrono>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/screen.h"
#include "platform/core/time.h"
#include "platform/gl/gl_api.h"
#include "platform/gl/gl_lit_program.h"
#include "platform/gl/gl_meshes.h"
#include "platform/gl/gl_program.h"
#include "platform/gl/gl_scene_target.h"
#include "platform/gl/gl_shaders.h"
#include "platform/gl/gl_shadow_map.h"
#include "platform/gl/gl_ui_pass.h"
#include "platform/gl/gl_world_mesh.h"
#include "platform/render/camera.h"
#include "platform/render/directional_light.h"
#include "platform/render/draw_list.h"
#include "platform/render/merged_mesh.h"
#include "platform/render/mesh.h"
#include "platform/render/shadow_casters.h"
#include "platform/ui/font.h"
#include "platform/ui/ui_draw_list.h"

namespace engine {
namespace {

constexpr int kDefaultFrameRate = 60;  // the display's, when the game asks for none

// The sun's settings when the scene has none, shining from high at the front left.
const DirectionalLight& FallbackLight() {
  static DirectionalLight light;
  return light;
}
// Points from the sun into the world, like a light's Forward; SetSceneUniforms negates it for the
// shader.
const glm::vec3 kFallbackSunForward = glm::normalize(glm::vec3(0.4f, -1.0f, 0.6f));

glm::vec3 Rgb(Color c) { return glm::vec3(c); }

// What one frame's view needs, taken from the camera and the sun.
struct View {
  // The plain matrices drive the shadow fit and the draw list; the drawn pair goes only to the
  // programs, so the flip for the multisampled target never reaches the fit.
  glm::mat4 viewProjection{1.0f};
  glm::mat4 inverseViewProjection{1.0f};
  glm::mat4 drawnViewProjection{1.0f};  // as the programs draw it: upside down into the 4x target
  glm::mat4 drawnInverse{1.0f};
  glm::vec3 eye{0.0f};
  glm::vec3 forward{0.0f, 0.0f, 1.0f};
  glm::vec3 zenith{0.0f}, horizon{0.0f};
  float nearClip = 0.3f, farClip = 1000.0f;
};

}  // namespace

struct SceneRenderer::Impl {
  Scene& scene;
  Font font{LabelFontAtlas()};
  gl::LitProgram fineLit, plainLit;
  enum class Built { NotYet, Yes, Failed } plainLitBuilt = Built::NotYet;
  const gl::LitProgram* lit = &fineLit;  // the one this frame's step lights with
  gl::Program shadowProgram, skyProgram;
  GLint shadowViewProjection = -1, skyInverse = -1, skyZenith = -1, skyHorizon = -1;
  GLuint instanceBuffer = 0, emptyVao = 0;
  std::unique_ptr<gl::MeshCache> meshes;
  std::unique_ptr<gl::ShadowMap> shadowMap;
  ShadowCasterRecord shadowCasters;  // what the map holds
  MergedMesh mergedCasters{MergedMesh::Kind::Positions}, mergedFew{MergedMesh::Kind::Shaded};
  std::unique_ptr<gl::WorldMesh> casterMesh, fewMesh;
  gl::UiPass ui;
  gl::SceneTarget target;
  QualityGovernor quality;
  std::chrono::steady_clock::time_point lastFrame{};
  DrawList drawList;
  std::vector<DrawBatch> many, few;  // this frame's opaque batches, drawn instanced or merged
  UiDrawList uiList;
  uint64_t frame = 0;

  Impl(Scene& s, QualityMode mode) : scene(s), quality(mode) {}
  ~Impl() {
    meshes.reset();
    shadowMap.reset();
    casterMesh.reset();
    fewMesh.reset();
    glDeleteBuffers(1, &instanceBuffer);
    glDeleteVertexArrays(1, &emptyVao);
  }

  Result<void> Init();
  void Render(RenderStats& stats);
  void MeasureFrame();
  void DrawScene(const Camera& camera, int width, int height, RenderStats& stats);
  View MakeView(const Camera& camera, int width, int height) const;
  void ShadowPass(const DirectionalLight& light, RenderStats& stats);
  void DrawSky(const View& view, RenderStats& stats);
  const gl::LitProgram& LitFor(const QualityLevel& level);
  void SetSceneUniforms(const DirectionalLight& light, glm::vec3 sunForward, const View& view);
  void DrawBatches(const std::vector<DrawBatch>& batches, RenderStats& stats);
  void DrawOpaque(RenderStats& stats);
};

Result<void> SceneRenderer::Impl::Init() {
  using namespace gl::shaders;
  Result<void> built = fineLit.Build(false);
  if (built) built = shadowProgram.Build("shadow", {kInstanceInputs, kShadowVertex}, {kShadowFragment});
  if (built) built = skyProgram.Build("sky", {kSkyVertex}, {kSkyFragment});
  if (built) built = ui.Init(font);
  if (built) built = target.Init();
  if (!built) return built;
  shadowViewProjection = shadowProgram.Uniform("uLightViewProjection");
  skyInverse = skyProgram.Uniform("uInverseViewProjection");
  skyZenith = skyProgram.Uniform("uZenith");
  skyHorizon = skyProgram.Uniform("uHorizon");
  glGenBuffers(1, &instanceBuffer);
  glGenVertexArrays(1, &emptyVao);
  meshes = std::make_unique<gl::MeshCache>(instanceBuffer);
  shadowMap = std::make_unique<gl::ShadowMap>(quality.Level().shadowMapSize);
  casterMesh = std::make_unique<gl::WorldMesh>(MergedMesh::Kind::Positions);
  fewMesh = std::make_unique<gl::WorldMesh>(MergedMesh::Kind::Shaded);
  return {};
}

// Expects a height above zero, as the aspect ratio divides by it.
View SceneRenderer::Impl::MakeView(const Camera& camera, int width, int height) const {
  View v;
  glm::mat4 projection = camera.ProjectionMatrix(static_cast<float>(width) / static_cast<float>(height));
  v.viewProjection = projection * camera.ViewMatrix();
  v.inverseViewProjection = glm::inverse(v.viewProjection);
  v.drawnViewProjection = v.viewProjection;
  v.drawnInverse = v.inverseViewProjection;
  v.eye = camera.transform().Position();
  v.forward = camera.transform().Forward();
  v.zenith = Rgb(camera.backgroundColor);
  // Sixty percent of the way to white: a zenith channel of 0.5 becomes 0.8. The scene program gets
  // the same colour for its haze, so distant things and the horizon match.
  v.horizon = glm::mix(v.zenith, glm::vec3(1.0f), 0.6f);
  v.nearClip = camera.nearClipPlane;
  v.farClip = camera.farClipPlane;
  return v;
}

// The time since the last frame began tells the governor how the device keeps up.
void SceneRenderer::Impl::MeasureFrame() {
  auto now = std::chrono::steady_clock::now();
  // The first frame has no predecessor, so it only stores its start time.
  if (lastFrame != std::chrono::steady_clock::time_point{}) {
    // The frame budget is in seconds: a target of 30 gives about 0.033, and zero or less falls
    // back to 60, about 0.017.
    int fps = Time::targetFrameRate() > 0 ? Time::targetFrameRate() : kDefaultFrameRate;
    quality.FrameTook(std::chrono::duration<float>(now - lastFrame).count(), 1.0f / static_cast<float>(fps));
  }
  lastFrame = now;
}

// Measuring comes before the quality step is read, so the reported step is the one DrawScene uses.
void SceneRenderer::Impl::Render(RenderStats& stats) {
  stats = {};
  ++frame;
  MeasureFrame();
  stats.qualityLevel = quality.LevelIndex();
  int width = Screen::width(), height = Screen::height();
  if (const Camera* camera = Camera::main()) {
    DrawScene(*camera, width, height, stats);
  } else {
    // Without a main camera the window is cleared to grey and still gets the interface.
    target.Release();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width, height);
    glClearColor(0.2f, 0.2f, 0.2f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  uiList.Build(scene, font);
  // The interface binds no framebuffer and lands in the one left bound above. It is laid out in
  // window pixels, which is also the size the multisampled target is begun with.
  stats.drawCalls += ui.Draw(uiList, width, height, target.UpsideDown());
  // The multisampled picture, interface included, is resolved into the window last.
  if (target.Multisampled()) target.Present({width, height}, emptyVao);
}

// The plain lighting is built when a step first asks for it: a device that keeps up at the
// top step never holds it. Should it not build, the fine lighting serves every step.
const gl::LitProgram& SceneRenderer::Impl::LitFor(const QualityLevel& level) {
  if (level.fineShadows) return fineLit;
  if (plainLitBuilt == Built::NotYet) {
    Result<void> built = plainLit.Build(true);
    plainLitBuilt = built ? Built::Yes : Built::Failed;
    if (!built) LogWarning("the plain lighting does not build, the fine one stays: " + built.Error());
  }
  return plainLitBuilt == Built::Yes ? plainLit : fineLit;
}

void SceneRenderer::Impl::DrawScene(const Camera& camera, int width, int height, RenderStats& stats) {
  const DirectionalLight* sceneLight = DirectionalLight::In(scene);
  const DirectionalLight& light = sceneLight ? *sceneLight : FallbackLight();
  glm::vec3 sunForward = sceneLight ? sceneLight->transform().Forward() : kFallbackSunForward;
  QualityLevel level = quality.Level();
  View view = MakeView(camera, width, height);
  if (level.samples > 0) {
    // The multisampled target is drawn upside down, as the window's own multisampled frame
    // is stored, so edges pick the same samples and the picture the same colours as there.
    view.drawnViewProjection = glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, -1.0f, 1.0f)) * view.viewProjection;
    view.drawnInverse = glm::inverse(view.drawnViewProjection);
  }
  if (shadowMap->Size() != level.shadowMapSize) {
    shadowMap = std::make_unique<gl::ShadowMap>(level.shadowMapSize);
    shadowCasters.Forget();
  }
  shadowMap->Fit(view.inverseViewProjection, view.nearClip, view.farClip, light.shadowDistance, sunForward);
  drawList.Build(scene, {view.eye, view.forward, view.viewProjection, shadowMap->LightViewProjection()});
  const std::vector<DrawInstance>& instances = drawList.Instances();
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances.size() * sizeof(DrawInstance)), instances.data(),
               GL_STREAM_DRAW);
  ShadowPass(light, stats);

  // A step without multisampling at the window's resolution draws straight into the window;
  // the others into the target.
  glm::ivec2 window(width, height);
  bool direct = level.samples == 0 && level.sceneScale == 1.0f;
  if (direct) {
    target.Release();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width, height);
  } else if (level.samples > 0) {
    target.Begin(window, level.samples);
  } else {
    target.Begin(glm::max(glm::ivec2(glm::vec2(window) * level.sceneScale + 0.5f), glm::ivec2(1)), 0);
  }
  glClear(GL_DEPTH_BUFFER_BIT);
  lit = &LitFor(level);
  SetSceneUniforms(light, sunForward, view);
  glFrontFace(target.UpsideDown() ? GL_CCW : GL_CW);  // turned over, the outward faces wind the other way
  glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_TRUE);
  glEnable(GL_CULL_FACE);
  glDisable(GL_BLEND);
  DrawOpaque(stats);
  DrawSky(view, stats);  // after the opaque things: only the pixels they left uncovered
  lit->Use();
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  DrawBatches(drawList.Transparent(), stats);
  glDepthMask(GL_TRUE);
  meshes->ReleaseUnused(frame);
  if (!direct && !target.Multisampled()) {
    target.Present(window, emptyVao);
    ++stats.drawCalls;
  }
}

// The map was fitted to the view before the draw list was built. When nothing that casts
// moved and the map stayed put, it already holds what the pass would draw.
void SceneRenderer::Impl::ShadowPass(const DirectionalLight& light, RenderStats& stats) {
  static const std::vector<DrawBatch> kNone;
  bool casts = light.shadowStrength > 0.0f;
  if (shadowCasters.Unchanged(shadowMap->LightViewProjection(), casts ? drawList.ShadowCasters() : kNone,
                              drawList.Instances())) {
    return;
  }
  shadowMap->BeginPass();
  if (!casts) return;
  shadowProgram.Use();
  glUniformMatrix4fv(shadowViewProjection, 1, GL_FALSE, glm::value_ptr(shadowMap->LightViewProjection()));
  glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);  // thin parts (leaves, fence rails) cast from both sides
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(1.5f, 3.0f);
  mergedCasters.Update(drawList.ShadowCasters(), drawList.Instances());
  stats.drawCalls += casterMesh->Draw(mergedCasters);
  glDisable(GL_POLYGON_OFFSET_FILL);
}

void SceneRenderer::Impl::DrawSky(const View& view, RenderStats& stats) {
  // Cleared depth equals the far plane's, so the default GL_LESS would reject the sky everywhere.
  glDepthFunc(GL_LEQUAL);  // the sky lies on the far plane
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  skyProgram.Use();
  glUniformMatrix4fv(skyInverse, 1, GL_FALSE, glm::value_ptr(view.drawnInverse));
  glUniform3fv(skyZenith, 1, glm::value_ptr(view.zenith));
  glUniform3fv(skyHorizon, 1, glm::value_ptr(view.horizon));
  glBindVertexArray(emptyVao);
  // Three vertices without attributes: the vertex shader makes one triangle that covers the
  // window.
  glDrawArrays(GL_TRIANGLES, 0, 3);
  ++stats.drawCalls;
  // Depth function and culling go back to what the mesh passes expect; depth writes stay off until
  // DrawScene sets them.
  glDepthFunc(GL_LESS);
  glEnable(GL_CULL_FACE);
}

void SceneRenderer::Impl::SetSceneUniforms(const DirectionalLight& light, glm::vec3 sunForward, const View& view) {
  const gl::LitUniforms& u = lit->Uniforms();
  lit->Use();
  glUniformMatrix4fv(u.viewProjection, 1, GL_FALSE, glm::value_ptr(view.drawnViewProjection));
  glUniformMatrix4fv(u.lightViewProjection, 1, GL_FALSE, glm::value_ptr(shadowMap->LightViewProjection()));
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, shadowMap->Texture());
  glUniform1i(u.shadowMap, 1);
  glm::vec3 toLight = -glm::normalize(sunForward);
  glUniform3fv(u.toLight, 1, glm::value_ptr(toLight));
  glUniform3fv(u.lightColor, 1, glm::value_ptr(Rgb(light.color) * light.intensity));
  glUniform3fv(u.skyAmbient, 1, glm::value_ptr(Rgb(light.skyAmbient)));
  glUniform3fv(u.groundAmbient, 1, glm::value_ptr(Rgb(light.groundAmbient)));
  glUniform1f(u.shadowStrength, light.shadowStrength);
  float texel = 1.0f / static_cast<float>(shadowMap->Size());
  glUniform2f(u.shadowTexel, texel, texel);
  glUniform3fv(u.eye, 1, glm::value_ptr(view.eye));
  glUniform3fv(u.hazeColor, 1, glm::value_ptr(view.horizon));
  glUniform2f(u.hazeRange, light.shadowDistance * 0.8f, light.shadowDistance * 2.5f);
}

void SceneRenderer::Impl::DrawBatches(const std::vector<DrawBatch>& batches, RenderStats& stats) {
  for (const DrawBatch& b : batches) {
    const gl::GpuMesh& gpu = b.morphed ? meshes->Morphed(*b.morphed, frame) : meshes->Static(*b.mesh);
    glBindVertexArray(gpu.vao);
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);  // after the mesh cache, which may have bound its own
    gl::MeshCache::PointInstances(b.first);
    stats.instances += static_cast<int>(b.count);
    ++stats.batches;
    glDrawElementsInstanced(GL_TRIANGLES, gpu.indexCount, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(b.count));
    ++stats.drawCalls;
  }
  glBindVertexArray(0);
}

// A batch costs a draw call however few instances it holds: the meshes shown only a few
// times are merged and drawn in one.
void SceneRenderer::Impl::DrawOpaque(RenderStats& stats) {
  many.clear();
  few.clear();
  for (const DrawBatch& b : drawList.Opaque()) (MergedMesh::Few(b) ? few : many).push_back(b);
  DrawBatches(many, stats);
  if (few.empty()) return;
  mergedFew.Update(few, drawList.Instances());
  for (const DrawBatch& b : few) stats.instances += static_cast<int>(b.count);
  const int calls = fewMesh->Draw(mergedFew);
  stats.batches += calls;
  stats.drawCalls += calls;
}

SceneRenderer::SceneRenderer(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
// Defined here because destroying the unique_ptr needs the complete Impl.
SceneRenderer::~SceneRenderer() = default;

Result<std::unique_ptr<SceneRenderer>> SceneRenderer::Create(Scene& scene, QualityMode quality) {
  auto impl = std::make_unique<Impl>(scene, quality);
  if (Result<void> built = impl->Init(); !built) return Failure{built.Error()};
  glFrontFace(GL_CW);  // the world is left-handed: outward faces wind clockwise on screen
  glCullFace(GL_BACK);
  return std::unique_ptr<SceneRenderer>(new SceneRenderer(std::move(impl)));
}

void SceneRenderer::RunStage() { impl_->Render(stats_); }

}  // namespace engine
