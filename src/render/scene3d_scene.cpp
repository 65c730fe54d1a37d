// The asset store and the scene of the 3-D scene library.
#include <GL/glew.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "render/gl_palette.h"
#include "render/picture.h"
#include "render/texture_slots.h"
#include "render/ts_scene.h"

// ---- asset store ---------------------------------------------------------------------------

cTsAsset::cTsAsset() { RegisterSingleton(this); }

// The table is kept by pointer, not copied, so it must outlive its use here. A null table forces
// the count to zero, which makes each lookup return null.
void cTsAsset::SetModelTable(int count, TsModelEntry* table) {
    modelCount_ = table ? count : 0;
    models_ = table;
}

void cTsAsset::SetTextureTable(int count, TsTextureEntry* table) {
    textureCount_ = table ? count : 0;
    textures_ = table;
}

TsModelEntry* cTsAsset::GetModelEntry(int index) const {
    return index >= 0 && index < modelCount_ ? &models_[index] : nullptr;
}

TsTextureEntry* cTsAsset::GetTextureEntry(int index) const {
    return index >= 0 && index < textureCount_ ? &textures_[index] : nullptr;
}

// Does nothing when the model is already loaded, so its textures are acquired once per load
// however many instances are added. After a failure the model data stays null and the next call
// tries again.
void cTsAsset::LoadModel(int index) {
    TsModelEntry* entry = GetModelEntry(index);
    if (!entry || entry->modelData) return;
    const std::string path = std::string(entry->folder ? entry->folder : "") + (entry->fileName ? entry->fileName : "");
    uint32_t size = 0;
    uint8_t* bytes = GfxReadWholeFile(path.c_str(), nullptr, &size);
    if (!bytes) return;
    std::string error;
    entry->modelData = GfxRelocateModel(bytes, size, &error);
    // The bytes are not freed here, because GfxRelocateModel has already released them. Returning
    // now also means that a refused model holds no texture references.
    if (!entry->modelData) {
        std::fprintf(stderr, "model %s refused: %s\n", path.c_str(), error.c_str());
        return;
    }
    if (entry->animationFileName) {
        const std::string animation = std::string(entry->folder ? entry->folder : "") + entry->animationFileName;
        uint32_t animationSize = 0;
        entry->animationData = GfxReadWholeFile(animation.c_str(), nullptr, &animationSize);
    }
    // The list ends at the first negative index or after 16 entries. FreeModel walks it with the
    // same condition, so the list must not change while the model is loaded, or the counts would
    // no longer match.
    for (int i = 0; i < 16 && entry->textureList[i] >= 0; ++i) {
        AcquireTexture(entry->textureList[i]);
        entry->textures[i] = GetTextureEntry(entry->textureList[i]);
    }
}

TsModelEntry* cTsAsset::FreeModel(int index) {
    TsModelEntry* entry = GetModelEntry(index);
    if (!entry) return nullptr;
    // References are given back only if the model was loaded; freeing it twice therefore does not
    // release textures that other models still use.
    if (entry->modelData) {
        delete entry->modelData;
        std::free(entry->animationData);
        entry->modelData = nullptr;
        entry->animationData = nullptr;
        for (int i = 0; i < 16 && entry->textureList[i] >= 0; ++i) {
            ReleaseTexture(entry->textureList[i]);
            entry->textures[i] = nullptr;
        }
    }
    return entry;
}

// Counts users of a texture and loads the picture only for the first. If loading fails the count
// still rises, so the matching release stays balanced.
void cTsAsset::AcquireTexture(int index) {
    TsTextureEntry* entry = GetTextureEntry(index);
    if (!entry) return;
    if (entry->referenceCount == 0) {
        LoadTexture(entry);
        entry->referenceCount = 1;
    } else {
        ++entry->referenceCount;
    }
}

void cTsAsset::ReleaseTexture(int index) {
    TsTextureEntry* entry = GetTextureEntry(index);
    if (!entry || entry->referenceCount <= 0) return;
    // Two models sharing a texture bring the count to 2; the first release leaves 1 and returns
    // here, and the second goes on to free it.
    if (--entry->referenceCount != 0) return;
    if (entry->textureName != kTsNoTexture) {
        // The static scene outlives the GL context at exit: the context took its textures.
        if (TsHasGlContext()) {
            const GLuint name = entry->textureName;
            glDeleteTextures(1, &name);
        }
        entry->textureName = kTsNoTexture;
    }
    // A picture is still present here if the texture was never uploaded, since UploadTexture
    // deletes it afterwards.
    delete entry->picture;
    entry->picture = nullptr;
}

// Only decodes the file into memory; no GL call is made here. The loader is chosen by the first
// match in this order anywhere in the name, and the match is case-sensitive. Other names leave the
// entry unchanged.
void cTsAsset::LoadTexture(TsTextureEntry* entry) {
    if (!entry || !entry->fileName) return;
    const std::string path = std::string(entry->folder ? entry->folder : "") + entry->fileName;
    const char* name = entry->fileName;
    cBaseTexture* picture = nullptr;
    if (std::strstr(name, ".png"))
        picture = GfxLoadPng(path.c_str());
    else if (std::strstr(name, ".tga"))
        picture = GfxLoadTga(path.c_str());
    else if (std::strstr(name, ".pkm"))
        picture = GfxLoadPkm(path.c_str());
    else if (std::strstr(name, ".pvr"))
        picture = GfxLoadPvr(path.c_str());
    else
        return;
    delete entry->picture;
    entry->picture = picture;
}

// Without a context the picture is kept, so a later draw can try again. Once an upload has been
// tried the picture is deleted even if no level was taken, and the texture stays without a name
// until it is loaded anew.
void cTsAsset::UploadTexture(TsTextureEntry* entry) {
    if (!entry || !entry->picture || !TsHasGlContext()) return;
    cBaseTexture* picture = entry->picture;
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    entry->textureName = name;
    entry->width = static_cast<int32_t>(picture->GetWidth(0));
    entry->height = static_cast<int32_t>(picture->GetHeight(0));
    entry->levelCount = picture->GetLevelCount();
    GLint unpack = 4;
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &unpack);
    // Rows are read without padding. An RGB row of 3 pixels is 9 bytes, but the usual alignment of
    // 4 would step 12. The old value is restored after the loop.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    int uploaded = 0;
    const int32_t internal = picture->GetInternalFormat();
    for (int level = 0; level < picture->GetLevelCount() && level < cBaseTexture::kMaxLevels; ++level) {
        const GLsizei w = static_cast<GLsizei>(picture->GetWidth(level));
        const GLsizei h = static_cast<GLsizei>(picture->GetHeight(level));
        const uint8_t* data = picture->GetData(level);
        // A missing level ends the chain, as the levels after it could not be used without it.
        if (!data) break;
        switch (internal) {
            case GL_RGB:
                // RGB pictures are kept blue, green, red.
                glTexImage2D(GL_TEXTURE_2D, level, GL_RGB, w, h, 0,
                             picture->GetFormat() == GL_RGB ? GL_BGR : picture->GetFormat(), picture->GetType(), data);
                ++uploaded;
                break;
            case GL_RGBA:
            case GL_RGBA4:
            case GL_RGB5_A1:
                glTexImage2D(GL_TEXTURE_2D, level, internal, w, h, 0, picture->GetFormat(), picture->GetType(), data);
                ++uploaded;
                break;
            case kGlColorIndex8Ext:
            case kGlPalette8Rgba8Oes:
                if (GfxUploadPalette8Texture(GL_TEXTURE_2D, level, w, h, data, picture->GetSize(level))) ++uploaded;
                break;
            default:
                break;  // no upload path for this layout on desktop GL
        }
    }
    glPixelStorei(GL_UNPACK_ALIGNMENT, unpack);
    // Only the levels that were given take part in sampling.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, uploaded > 0 ? uploaded - 1 : 0);
    // Gives the unused name back and restores the marker, so that drawing treats the entry as
    // untextured.
    if (uploaded == 0) {
        glDeleteTextures(1, &name);
        entry->textureName = kTsNoTexture;
    } else {
        entry->levelCount = uploaded;
    }
    delete entry->picture;
    entry->picture = nullptr;
}

// ---- the scene ---------------------------------------------------------------------------------

cTsScene::cTsScene() { RegisterSingleton(this); }

cTsScene::~cTsScene() {
    fog_.Disable();
    for (cTsModel* model : models_) delete model;
    models_.clear();
}

cTsScene* GfxGetTsScene() { return cTsScene::GetSingleton(); }

// Adds an instance even when the file could not be loaded; it then draws nothing. Adding any known
// model also ends a pause.
cTsModel* cTsScene::AddModel(int modelIndex, uint32_t key) {
    TsModelEntry* entry = asset_.GetModelEntry(modelIndex);
    if (!entry) return nullptr;
    paused_ = 0;
    asset_.LoadModel(modelIndex);
    auto* model = new cTsModel(entry, key);
    auto at = models_.begin();
    while (at != models_.end() && (*at)->key <= key) ++at;
    // The list stays sorted by key, which is the drawing order. Equal keys keep the order in which
    // they were added: a new 3 in 1, 3, 5 goes between 3 and 5.
    models_.insert(at, model);
    return model;
}

// Removes all instances of the entry before its data is freed, so the list keeps none for an
// unloaded model. Pointers that AddModel returned for them become invalid.
TsModelEntry* cTsScene::RemoveModel(int modelIndex) {
    TsModelEntry* entry = asset_.GetModelEntry(modelIndex);
    if (!entry) return nullptr;
    for (auto it = models_.begin(); it != models_.end();) {
        if ((*it)->entry == entry) {
            delete *it;
            it = models_.erase(it);
        } else {
            ++it;
        }
    }
    return asset_.FreeModel(modelIndex);
}

void cTsScene::UpdateModels() {
    if (paused_) return;
    for (cTsModel* model : models_) model->Update();
}

void cTsScene::Render() { RenderPass(false); }

int cTsScene::RenderFlagged() { return RenderPass(true); }

// Sets the GL state, camera, lights and fog anew for each pass, then draws only the models whose
// late flag matches. The result counts the visible, loaded models of this pass.
int cTsScene::RenderPass(bool late) {
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glShadeModel(GL_SMOOTH);
    glLightModelf(GL_LIGHT_MODEL_TWO_SIDE, 0);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    camera_.Apply();
    lights_.Apply();
    fog_.Apply();
    int drawn = 0;
    for (cTsModel* model : models_) {
        // Fog is switched per model, so the setting of one model does not carry over to the next.
        if (fog_.IsEnabled()) {
            if (model->HasFlags(kTsFogged))
                fog_.On();
            else
                fog_.Off();
        }
        if (model->HasFlags(kTsLatePass) != late) continue;
        if (model->HasFlags(kTsVisible) && model->entry && model->entry->modelData) ++drawn;
        model->Draw();
    }
    // Leaves fog off for whatever is drawn after the scene.
    if (fog_.IsEnabled()) fog_.Off();
    return drawn;
}
